// The property pane's page of a device's configuration file: a read-only
// view of the stored file (or of the file the caller names), with the
// file's place and time above it, and the buttons that compare the file with
// the device's file in another data folder and replace it. It lives as a
// child window of the pane.
#pragma once

#include "mfc/CDialog.h"

#include <string>

class CPropertyConfigFileDlg : public CDialog {
public:
    explicit CPropertyConfigFileDlg(CWnd* parent);
    ~CPropertyConfigFileDlg() override;

    // Makes the view a child window of parent (hidden until shown).
    BOOL CreateInPane(CWnd* parent);
    // Shows the device's file: the one named, or with none the device's file
    // in the workspace's stored data. An empty device empties the view.
    void ShowDeviceConfig(const std::string& device, const std::string* file);

    // What the view shows, for the pane's callers and tests.
    const std::string& GetDevice() const { return m_device; }
    const std::string& GetFilePath() const { return m_file; }
    std::string GetText() const;
    // The line above the text: the file's place, path and time, or that the
    // device has no file.
    std::string GetHeading() const;

    // A page of the pane has no OK or Cancel: Enter and Escape leave it shown.
    void OnOK() override {}
    void OnCancel() override {}

private:
    // "Replace...": the device's stored file from a file the engineer picks.
    void Replace();
    struct Impl;
    Impl* d = nullptr;
    std::string m_device;
    std::string m_file;
};
