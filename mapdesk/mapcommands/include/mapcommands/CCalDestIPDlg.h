// "Route Propagation Analysis": the engineer confirms the settings of a route
// propagation before it runs (destination and mask length, the data folder
// whose route tables are used and an optional second one to compare with,
// their colours, whether old drawings go, whether unreachable devices are
// listed, a name to save it under). The last choices are kept in the user's
// "canvas.ini", section [PropagationAnalysis].
#pragma once

#include "devicepanel/CComboBoxDataFolder.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "xtp/ColorPicker.h"

#include <string>

class CConf;

namespace mapcommands {

// The remembered choices, as the settings file holds them.
struct PropagationSettings {
    static constexpr const char* kFile = "canvas.ini";
    static constexpr const char* kSection = "PropagationAnalysis";
    std::string ip = "0.0.0.0";
    std::string mask = "24";
    std::string firstFolder;
    int firstColour = -1; // -1: keep the dialog's own colour
    bool useSecond = false;
    std::string secondFolder;
    int secondColour = -1;
    bool clearOld = false;
    bool details = false;

    static PropagationSettings Load(const CConf& conf);
    // The destination, the folders and the colours only when withChoices (a
    // dialog opened from the settings); the second folder's only with it in use.
    bool Save(CConf& conf, bool withChoices) const;
};

// A destination text "address[/mask length]" in its two parts; the mask is
// empty when the text has no "/".
void SplitPropagationDestination(const std::string& text, std::string& address, std::string& mask);
// A mask-length text as OK reads it: trimmed and read as a whole number (an
// empty text reads 0); false when it is below 0 or above 32.
bool IsAcceptedMaskLength(const std::string& text);

class CCalDestIPDlg : public CDialog {
    DECLARE_DYNAMIC(CCalDestIPDlg)
public:
    enum ControlId : UINT {
        IDD_CAL_DEST_IP = 322,
        IDC_FIRST_COLOUR = 321,
        IDC_SECOND_COLOUR = 322,
        IDC_CLEAR_OLD = 407,
        IDC_DETAILS = 408,
        IDC_SECOND_SIMULATION = 410,
        IDC_DESTINATION = 418,
        IDC_USE_SECOND = 430,
        IDC_SAVE = 433,
        IDC_NAME = 457,
        IDC_MASK = 672,
        IDC_SECOND_FOLDER = 388,
        IDC_FIRST_FOLDER = 2628,
    };
    static constexpr COLORREF kFirstColour = 0xFF;      // red
    static constexpr COLORREF kSecondColour = 0xFF0000; // blue
    static constexpr int kMaxName = 32;
    static constexpr const char* kInvalidAddressText = "Please enter a valid IP address.";
    static constexpr const char* kSelectFolderText = "Please select a DataFolder!";
    static constexpr const char* kSameFolderText =
        "The current DataFolder is the same as the Baseline DataFolder.";
    static constexpr const char* kNoNameText = "Please enter a name for the route propagation.";
    static constexpr const char* kSameNameText =
        "The propagation with the same name already exists, please enter a different name.";
    static constexpr const char* kInvalidMaskText = "Please enter a valid  netmask.";

    explicit CCalDestIPDlg(CWnd* pParent = nullptr);

    // Before DoModal: the data folders to start with, and the destination
    // (an address, optionally "/" and a mask length) when the caller has one.
    void SetFirstFolderPath(const std::string& path) { m_firstPath = path.c_str(); }
    void SetSecondFolderPath(const std::string& path) { m_secondPath = path.c_str(); }
    void SetDestination(const std::string& text) { m_destination = text.c_str(); }

    // After IDOK: the confirmed settings.
    std::string GetDestination() const { return m_destination.GetString(); }
    std::string GetMaskLength() const { return m_mask.GetString(); }
    std::string GetFirstFolderPath() const { return m_firstPath.GetString(); }
    std::string GetSecondFolderPath() const { return m_secondPath.GetString(); }
    std::string GetName() const { return m_name.GetString(); }
    COLORREF GetFirstColour() const { return m_firstColour; }
    COLORREF GetSecondColour() const { return m_secondColour; }
    bool GetClearOld() const { return m_clearOld; }
    bool GetUseSecond() const { return m_useSecond; }
    bool GetSave() const { return m_save; }
    bool GetDetails() const { return m_details; }
    bool GetFirstSimulation() const { return m_firstSimulation; }
    bool GetSecondSimulation() const { return m_secondSimulation; }
    // True when the dialog took its values from the settings file.
    bool IsFromSettings() const { return m_fromSettings; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CCalDestIPDlg"; }
    void OnUseSecond();
    void OnSave();

protected:
    void BuildLayout() override;
    DECLARE_MESSAGE_MAP()

private:
    void EnableSecond(bool enable);
    // Selects the list's folder of that path; false when it lists none.
    static bool SelectFolder(CComboBoxDataFolder& list, const std::string& path);

    CString m_destination;
    CEdit m_address;
    COLORREF m_firstColour = kFirstColour;
    COLORREF m_secondColour = kSecondColour;
    CString m_firstPath, m_secondPath;
    CString m_name;
    CString m_mask;
    bool m_clearOld = false;
    bool m_useSecond = false;
    bool m_save = false;
    bool m_details = false;
    bool m_fromSettings = false;
    bool m_firstSimulation = false;
    bool m_secondSimulation = false;

    CButton m_useSecondBox, m_saveBox, m_secondSimulationBox, m_clearBox, m_detailsBox, m_ok, m_cancel;
    CComboBoxDataFolder m_firstList, m_secondList;
    CEdit m_nameEdit, m_maskEdit;
    CXTPColorPicker m_firstPicker, m_secondPicker;
    CStatic m_addressLabel, m_maskLabel, m_firstLabel;
};

} // namespace mapcommands
