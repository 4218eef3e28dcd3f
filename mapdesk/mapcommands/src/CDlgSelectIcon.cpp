// The symbol chooser of "Change Icon".
#include "mapcommands/CDlgSelectIcon.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CSymbolManager.h"
#include "canvas/XCommands.h"

namespace mapcommands {

namespace {

// The device's symbol changed: Do draws it with the new one, Undo with the
// one it had.
class CXCmdSymbolChange : public canvas::CXCommand {
public:
    // The old symbol is read from the device here, so the command must be built before Do changes
    // it. It may be 0, meaning no symbol of its own, and Undo then puts the 0 back. The map and
    // device are plain pointers and must outlive the command.
    CXCmdSymbolChange(canvas::CNetMap* map, canvas::CCompDevice* device, int after)
        : m_map(map), m_device(device), m_before(device->GetSymbolID()), m_after(after) {}
    void Do() override { Apply(m_after); }
    void Undo() override { Apply(m_before); }

private:
    // Undo marks the map as modified too, since it also changes what would be saved.
    void Apply(int symbol) {
        m_device->SetSymbolID(symbol);
        if (m_map)
            m_map->SetModified(true);
    }
    canvas::CNetMap* m_map;
    canvas::CCompDevice* m_device;
    int m_before, m_after;
};

} // namespace

IMPLEMENT_DYNAMIC(CDlgSelectIcon, CDialog)

CDlgSelectIcon::CDlgSelectIcon(canvas::CCompDevice* device, canvas::CNetMap* map,
                               canvas::CXCmdMultiple* bundle, CWnd* pParent)
    : CDialog(IDD_SELECT_ICON, pParent), m_device(device), m_map(map), m_bundle(bundle) {}

void CDlgSelectIcon::BuildLayout() {
    SetWindowText("Change Icon");
    SetDialogSize(300, 380);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL, RECT{8, 8, 292, 334}, this,
                  IDC_SYMBOLS);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{132, 344, 208, 370}, this,
                IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{216, 344, 292, 370}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CDlgSelectIcon::OnInitDialog() {
    CDialog::OnInitDialog();
    // A symbol ID of 0 means the device is drawn with its default symbol, so that one is
    // preselected. Without a device nothing is looked up.
    const int current =
        m_device ? (m_device->GetSymbolID() ? m_device->GetSymbolID() : m_device->GetDefaultSymbolID()) : 0;
    for (const canvas::CSymbol* symbol : canvas::CSymbolManager::Instance().GetSymbols()) {
        const int row = m_list.AddString(symbol->GetName().c_str());
        // The row carries the symbol's ID, which OnOK reads back instead of relying on the order
        // of the symbols.
        m_list.SetItemData(row, static_cast<DWORD_PTR>(symbol->GetID()));
        if (symbol->GetID() == current)
            m_list.SetCurSel(row);
    }
    return TRUE;
}

void CDlgSelectIcon::OnOK() {
    const int row = m_list.GetCurSel();
    if (m_device && m_bundle && row >= 0) {
        const int symbol = static_cast<int>(m_list.GetItemData(row));
        const int shown = m_device->GetSymbolID() ? m_device->GetSymbolID() : m_device->GetDefaultSymbolID();
        // Compared with the symbol shown, not the stored one: a device with ID 0 and default 12
        // gets no command when 12 is picked. Picking 15 records 0 as before and 15 as after.
        if (symbol != shown) {
            auto change = std::make_unique<CXCmdSymbolChange>(m_map, m_device, symbol);
            // Done at once and then handed to the bundle, so the bundle receives a command that is
            // already carried out.
            change->Do();
            m_bundle->AddCommand(std::move(change));
        }
    }
    CDialog::OnOK();
}

} // namespace mapcommands
