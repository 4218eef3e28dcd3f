// The catalog pane's test fixture: the studio frame on real widgets, its
// catalog pane, and the modal answers of its questions.
#pragma once

#include "TestEnv.h"

#include "scriptbench/CCatalogDlg.h"
#include "scriptbench/CChooseCatDlg.h"
#include "scriptbench/CDPDoc.h"
#include "scriptbench/CDPEView.h"
#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/CDlgDefineProcedure.h"
#include "scriptbench/CDlgProcParameter.h"
#include "scriptbench/CFlowChartView.h"
#include "scriptbench/CProcGroupDoc.h"
#include "scriptbench/CTSDetailDlg.h"
#include "scriptbench/CatalogEdits.h"
#include "scriptbench/ProcedureDefinition.h"
#include "scriptbench/ScriptbenchCenter.h"
#include "scriptbench/ScriptbenchIds.h"
#include "scriptbench/StudioDocManager.h"

#include "taskcore/QVPESComponent.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

namespace catalogtest {

using namespace scriptbench;

// Runs the catalog pane inside a real studio frame, with the modal dialogs answered by a helper
// that lives as long as the test. A test writes its procedures first and then calls Pane(), which
// asks the centre for the frame and returns null if there is no frame of the expected class.
// TearDown undoes SetUp in reverse order, so the answers are still there while the frame closes.
class CatalogPaneTest : public studiotest::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        answers = std::make_unique<testsupport::ModalAnswerers>();
    }
    void TearDown() override {
        if (CDPEditMainFrame* frame = StudioDocManager::Instance()->FrameIfAny()) {
            // Clearing the modified flags keeps WM_CLOSE from asking whether to save, a question
            // for which no answer is prepared here. The loop walks a copy of the document list, so
            // it does not depend on the list staying unchanged.
            for (CDocTemplate* t : StudioDocManager::Instance()->Templates())
                for (CDocument* d : std::vector<CDocument*>(t->Documents()))
                    d->SetModifiedFlag(FALSE);
            frame->SendMessage(WM_CLOSE);
        }
        testsupport::PumpEvents(20);
        answers.reset();
        ScriptbenchCenter::Destroy();
        StudioTest::TearDown();
    }

    CCatalogDlg* Pane() {
        auto* frame = dynamic_cast<CDPEditMainFrame*>(ScriptbenchCenter::Instance()->GetStudioFrame(nullptr));
        return frame ? frame->GetCatalogPane() : nullptr;
    }

    // Looks at direct children only and returns the first whose first column equals the text
    // exactly; null if there is none.
    static QTreeWidgetItem* Child(QTreeWidgetItem* parent, const char* text) {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        return nullptr;
    }

    std::unique_ptr<testsupport::ModalAnswerers> answers;
};

} // namespace catalogtest
