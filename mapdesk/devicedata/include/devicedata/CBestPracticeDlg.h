// One design filter as a best practice: its description, its sample map in a
// small map view, and what the filter picks out of the configuration of the
// sample map's first router that has one ("Config Let"). The "Best Practice"
// page of the design reader manager, or a separate window opened by
// "Preview" that shows the same without "Save", "Preview" and "Import Map".
#pragma once

#include "devicedata/DesignReaderIds.h"
#include "devicedata/ShowCommandPanel.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

namespace canvas {
class CNetMap;
}

namespace devicedata {

class CDRManagerDlg;
class CFilterScriptDlg;

// The configlet of a script on the first router of a map that has a
// configuration file among the map's own, which never lie outside the
// map's configuration folder. False when no router's file can be read.
bool SampleMapConfiglet(const canvas::CNetMap& map, const std::string& script, std::string& configlet,
                        std::string& device);

// Makes mapFile the sample map of a script: a ".map" package is copied, a
// ".dgraph" page is packed with its side folder (its configurations) into one.
bool ImportSampleMap(const std::string& scriptPath, const std::string& mapFile);

class CBestPracticeDlg : public CDialog {
    DECLARE_DYNAMIC(CBestPracticeDlg)
public:
    // The manager's page (embedded) or, with a parent, the separate window.
    CBestPracticeDlg(CWnd* pParent, bool embedded);
    explicit CBestPracticeDlg(CWnd* pParent) : CBestPracticeDlg(pParent, false) {}
    ~CBestPracticeDlg() override;
    CString GetDialogClassName() const override { return "CBestPracticeDlg"; }

    void SetDesignFilter(bool isFolder, const std::string& nameOrPath, bool isFullPath);
    std::string GetDescriptionText();
    void SetFilterPage(CFilterScriptDlg* page) { m_pFilterPage = page; }
    void SetManager(CDRManagerDlg* manager) { m_pManager = manager; }

    const std::string& GetScriptPath() const { return m_scriptPath; }
    const std::string& GetSampleMapPath() const { return m_sampleMapPath; }
    const std::string& GetSampleDevice() const { return m_sampleDevice; }
    std::string GetResultText() const;
    // The map shown in the preview and its window, or null.
    canvas::CNetMap* GetPreviewMap() const { return GetPreviewWindow() ? m_previewMap : nullptr; }
    CWnd* GetPreviewWindow() const { return CWnd::FromHandle(m_hPreview); }
    // What the show-command panel holds.
    const designreader::ShowCommandPanel& GetShowCommandPanel() const { return m_panel; }

    void OnImportMap();
    void OnEditMap();
    void OnPreview();
    void OnSave();
    void OnOK() override;
    void OnCancel() override;
    BOOL OnInitDialog() override;

protected:
    void BuildLayout() override;
    afx_msg void OnDestroy();
    void PostNcDestroy() override;

private:
    void ShowSampleMap();
    void DropPreview();
    // The show-command panel (CBestPracticeShowCommands.cpp).
    void BuildShowCommandPanel();
    void RefreshShowCommands(const std::string& mapDataFolder);
    void MirrorShowCommands();
    afx_msg void OnDataFolderChanged();
    afx_msg void OnShowDeviceChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnShowCommandChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnExecuteTimeChanged();
    afx_msg void OnPreviousResult();
    afx_msg void OnNextResult();

    bool m_embedded;
    bool m_initialised = false;
    std::string m_scriptPath, m_sampleMapPath, m_description, m_sampleDevice;
    CEdit m_descriptionEdit, m_resultEdit;
    CStatic m_descriptionLabel, m_mapLabel, m_resultLabel, m_previewArea;
    // The show-command panel; its notifications are not handled while it is
    // filled from the panel's state.
    CStatic m_folderLabel, m_timeLabel;
    CComboBox m_folderCombo, m_timeCombo;
    CListCtrl m_deviceList, m_commandList;
    CButton m_previousResult, m_nextResult;
    CEdit m_showResult;
    designreader::ShowCommandPanel m_panel;
    bool m_panelListening = true;
    CButton m_importMap, m_editMap, m_save, m_preview;
    HWND m_hPreview = nullptr;
    canvas::CNetMap* m_previewMap = nullptr;
    CFilterScriptDlg* m_pFilterPage = nullptr;
    CDRManagerDlg* m_pManager = nullptr;
    DECLARE_MESSAGE_MAP()
};

} // namespace devicedata
