// The design reader's windows: the design reader manager with its tree of
// design filters and its two pages, "Best Practice" (a filter's description,
// its sample map and what the filter finds there) and "Filter Script" (the
// script, its syntax check and a trial run on a sample configuration). Ids
// and texts of the three windows, and the two ways in.
#pragma once

#include "mfc/AfxTypes.h"

#include <string>

class CWnd;

namespace devicedata {

class CDRManagerDlg;
class CBestPracticeDlg;

// Shows the one design reader manager (made on first use) with the filter
// of the design-note path selected, restored and in front.
CDRManagerDlg* ShowDesignReaderManager(const std::string& notePath);
// The manager while it exists, else null.
CDRManagerDlg* CurrentDesignReaderManager();
// A separate "Best Practice" window on one filter's script file.
CBestPracticeDlg* ShowBestPracticeWindow(CWnd* parent, const std::string& scriptPath);

namespace designreader {

constexpr const char* kCaption = "Quorvane Ke Mapdesk";
constexpr const char* kManagerTitle = "Design Filter Manager";
constexpr const char* kNoMatch = "No matched configuration";

// The manager.
constexpr UINT kManagerIDD = 6295;
constexpr UINT kTreeId = 1025;
constexpr UINT kTabId = 1460; // the first tab's button; the second is kTabId + 1
constexpr const char* kManagerCaption = "Design Reader Manager";
constexpr const char* kTabBestPractice = "Best Practice";
constexpr const char* kTabFilterScript = "Filter Script";
// The tree's context menu.
constexpr UINT kMenuNewFolder = 8, kMenuNewFile = 9, kMenuDelete = 12, kMenuRename = 13, kMenuOpenFolder = 16,
               kMenuFavourite = 23;
constexpr const char* kFolderExists = "The folder already exists.";
constexpr const char* kFileExists = "The file already exists.";
constexpr const char* kNameExists = "Failed to rename, the name already exists.";
constexpr const char* kFixedFolder = "That is a system default folder and cannot be renamed.";
constexpr const char* kDefaultFilter = "That is a system default filter and cannot be renamed.";
constexpr const char* kOpenFolderFailed = "The folder cannot be opened.";
// The name dialog of New Folder, New File and Rename.
constexpr UINT kNameIDD = 6298;
constexpr UINT kNameEditId = 152;
constexpr const char* kNoInput = "Please input folder name.";
constexpr const char* kNoFileInput = "Please input file name.";
constexpr const char* kBadInput = "The input is invalid.";
constexpr const char* kLongInput = "The input is too long.";

// The best-practice page (6297) and its separate window (9202).
constexpr UINT kBestPracticeIDD = 6297, kBestPracticeWindowIDD = 9202;
constexpr const char* kBestPracticeTitle = "Best Practice";
constexpr UINT kDescriptionLabel = 686, kDescriptionEdit = 1523, kPreviewArea = 1436, kImportMap = 654,
               kEditMap = 6915, kBpResult = 1437, kBpSave = 315, kPreview = 243;
constexpr const char* kNoSampleMap =
    "The selected design filter does not have sample map configured.\nYou can "
    "add one in workspace\\design filter manager.";
constexpr const char* kNoPreview = "No sample map";
constexpr const char* kMapFilter = "Map File(*.map;*.dgraph)|*.map;*.dgraph||";
// Its show-command panel: the results stored with the sample map.
constexpr UINT kDataFolderCombo = 387, kShowDeviceList = 318, kShowCommandList = 319,
               kExecuteTimeCombo = 2626, kPreviousResult = 242, kNextResult = 1317, kShowResult = 6713;
constexpr const char* kDataFolderLabel = "Data Folder";
constexpr const char* kExecuteTimeLabel = "Execute Time";
constexpr const char* kDeviceColumn = "Device";
constexpr const char* kShowCommandColumn = "Show Command";
constexpr const char* kPreviousResultTip = "To previous result";
constexpr const char* kNextResultTip = "To next result";

// The filter-script page (6296).
constexpr UINT kFilterScriptIDD = 6296;
constexpr UINT kScriptEdit = 1435, kSampleEdit = 1436, kResultEdit = 1437, kSyntaxEdit = 1536, kSave = 315,
               kCheckSyntax = 316, kRun = 1377, kSelectDevice = 242, kImportConfig = 1317;
constexpr int kMaxScript = 40000;
constexpr const char* kSyntaxOk = "OK\r\n";
constexpr const char* kSelectFilter = "Please select a filter.";
constexpr const char* kEnterContent = "Please enter the content.";
constexpr const char* kSaved = "The filter is saved successfully.";
constexpr const char* kSaveFailed = "The system failed to save the filter.";
constexpr const char* kSystemFilterReadOnly = "That is a system default filter and cannot be changed.";
constexpr const char* kTextFilter = "Text File(*.txt)|*.txt|All File(*.*)|*.*||";

// The device chooser of "Select Device".
constexpr UINT kSelectDeviceIDD = 6299;
constexpr UINT kDeviceListId = 1000;

} // namespace designreader
} // namespace devicedata
