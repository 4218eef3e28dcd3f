// The read-only editor of the configuration windows and the compare request
// they share.
#include "ReadOnlyEditor.h"

#include "corelib/CHostName.h"
#include "corelib/MessageDispatcher.h"
#include "devstock/GlobalDevstock.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"
#include "topostore/Topostore.h"

#include <QFontDatabase>
#include <QStringDecoder>

#include <filesystem>

namespace notepanel {

namespace {
constexpr UINT kMsgCompareDeviceFiles = 1091;
}

QsciScintilla* MakeReadOnlyEditor(QWidget* parent) {
    auto* editor = new QsciScintilla(parent);
    editor->setUtf8(true);
    editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(0, QStringLiteral("000000"));
    editor->setReadOnly(true);
    return editor;
}

bool SetEditorText(QsciScintilla* editor, const std::string& text) {
    // Bytes that are no UTF-8 character come out as U+FFFD: the file is then
    // not text either, NUL or none.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString shown = utf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    const bool hasNul = text.find('\0') != std::string::npos;
    const bool binary = hasNul || utf8.hasError();
    if (hasNul)
        shown.replace(QChar(u'\0'), QChar(0x2400));
    editor->setReadOnly(false);
    editor->setText(shown);
    editor->setReadOnly(true);
    return binary;
}

void RequestCompare(const std::string& file) {
    if (file.empty())
        return;
    // The device's type lets the receiver look it up in the workspace.
    int subType = 0;
    if (const GlobalDevstock* topo = GetCurrentGlobalDevstock(false)) {
        const TopoDevice device =
            topo->FindDevice(CHostName::HostNameOfFile(std::filesystem::path(file).stem().string()));
        if (device.isValid())
            subType = device.getSubType();
    }
    const auto w = reinterpret_cast<WPARAM>(file.c_str());
    if (CWnd* main = AfxGetMainWnd()) {
        main->SendMessage(kMsgCompareDeviceFiles, w, subType);
    } else {
        LRESULT result = 0;
        MessageDispatcher::Instance()->DispatchMessage(kMsgCompareDeviceFiles, w, subType, &result);
    }
}

} // namespace notepanel
