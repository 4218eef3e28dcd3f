// Message numbers, command ids and resource ids that the studio and the
// program share. Values are the system's own; both sides compare against these.
#pragma once

#include "corelib/FrameMessages.h"
#include "win32/Win32Types.h"

class QVPESRunParamTypeDataBase;

namespace scriptbench {

// What 1195 carries: the sender's run-parameter value, lent for the time of
// the sent message.
using RunTargetPayload = ValuePayload<0x5254474C, QVPESRunParamTypeDataBase*>; // "RTGL"

// Window messages.
constexpr UINT kMsgRunEvent = 42122;      // a copied engine event for the run dialog (wParam)
constexpr UINT kMsgLoggerEnd = 1324;      // wParam PESTaskResult*, lParam PESLogger*; one read lock
constexpr UINT kMsgTaskEnd = 1325;        // wParam PESTaskResult*, lParam 0; one read lock
constexpr UINT kMsgShellLog = 1326;       // wParam PESLogger*, lParam PESLogEntity*; one read lock
constexpr UINT kMsgShowTarget = 1195;     // wParam a lent RunTargetPayload, to the main window
constexpr UINT kMsgLogEntityToMap = 1196; // lParam records::RunLogEntityMessage* (a device note or link)
constexpr UINT kMsgStudioPane = 1105;     // wParam pane id, lParam 1 show, else close
constexpr UINT kMsgMdiTabCommand = 1136;
constexpr UINT kMsgGotoLine = 42113;
// The shell's interpreter has output for its view (wParam 1: interpreter output).
constexpr UINT kMsgShellOutput = 1124;
// WM_COMMAND sent to the main window after every title change of the output pane.
constexpr UINT kCmdOutputPaneTitle = 34543;

// Program commands that reach the studio.
constexpr UINT kCmdOpenProcedureStudio = 34470;
constexpr UINT kCmdActiveStudioFrame = 34504;
constexpr UINT kCmdShowResultManager = 34532;
constexpr UINT kCmdRunProceduresOnMap = 34530;
constexpr UINT kCmdRunProcedureOnMapView = 34526;
constexpr UINT kCmdRunProcedureOnPath = 34540;
constexpr UINT kCmdRunProcedureOnDevices = 34541;
constexpr UINT kCmdRunProcedureOnLink = 34542;

// Studio frame commands.
constexpr UINT kCmdNewProcedure = 34476;
constexpr UINT kCmdOpenFile = 34477;
constexpr UINT kCmdNewCatalog = 34507;
constexpr UINT kCmdNewProcedureGroup = 34508;
constexpr UINT kCmdEditorConfig = 34512;
constexpr UINT kCmdSaveDocument = 34478;
// The studio's Tools menu entry that opens the Python shell.
constexpr UINT kCmdShowPythonShell = 34583;

// Python shell frame (menu and accelerators 6728) and view commands.
constexpr UINT kIdrShellFrame = 6728;
constexpr UINT kCmdShellOutputPane = 34524;
constexpr UINT kCmdShellRunningOptions = 34525;
constexpr UINT kCmdShellSaveInput = 34518;
constexpr UINT kCmdShellFindNext = 34517;
constexpr UINT kCmdShellRestart = 34582;

// Flow-chart editor commands (the group editor's menus and keys).
constexpr UINT kCmdAddProcessChild = 34545;
constexpr UINT kCmdAddJudgeChild = 34546;
constexpr UINT kCmdAddJumpChild = 34547;
constexpr UINT kCmdAddTerminatorChild = 34563;
constexpr UINT kCmdLayoutHorizontal = 34549;
constexpr UINT kCmdLayoutVertical = 34550;
constexpr UINT kCmdDeleteNode = 34561;
constexpr UINT kCmdDefineNode = 34579;
constexpr UINT kCmdLinkJumpNode = 34562;
// The "Draw" bar: what the mouse draws next.
constexpr UINT kCmdDrawPointer = 34665;
constexpr UINT kCmdDrawProcess = 33204;
constexpr UINT kCmdDrawTerminator = 33233;
constexpr UINT kCmdDrawJudge = 33215;
constexpr UINT kCmdDrawJump = 33216;
constexpr UINT kCmdDrawArrow = 33213;
constexpr UINT kCmdChartUndo = 33236;
constexpr UINT kCmdChartRedo = 33237;
constexpr UINT kCmdChartCopy = 33251;
constexpr UINT kCmdChartCut = 33252;
constexpr UINT kCmdChartPaste = 33253;
// The "Draw" bar's other draw modes, formatting and zoom.
constexpr UINT kCmdDrawPan = 33205;
constexpr UINT kCmdDrawArrowPerpendicular = 33234;
constexpr UINT kCmdDrawArrowCurve = 33235;
constexpr UINT kCmdChartBold = 33247;
constexpr UINT kCmdChartItalic = 33249;
constexpr UINT kCmdChartUnderline = 33250;
constexpr UINT kCmdChartFontName = 33258;
constexpr UINT kCmdChartFontSize = 33259;
constexpr UINT kCmdChartTextColor = 34666;
constexpr UINT kChartTextColorSelector = 1081;
constexpr UINT kChartTextColorMore = 1082;
constexpr UINT kCmdChartBackColor = 34667;
constexpr UINT kChartBackColorSelector = 1084;
constexpr UINT kChartBackColorMore = 1083;
constexpr UINT kCmdChartLineColor = 34669;
constexpr UINT kChartLineColorSelector = 34673;
constexpr UINT kCmdChartLineWidth = 34670;
constexpr UINT kCmdChartLineStyle = 34671;
constexpr UINT kCmdChartArrowHead = 34672;
constexpr UINT kCmdChartZoomIn = 33255;
constexpr UINT kCmdChartZoomOut = 33254;
constexpr UINT kCmdChartZoom100 = 33256;
constexpr UINT kCmdChartZoomFit = 33257;

// Dialog resources.
constexpr UINT kIddRunProcedure = 4177;
constexpr UINT kIddRunOptions = 4187;
constexpr UINT kIddOutputPane = 4189;
constexpr UINT kIddOutputCatalog = 4190;
constexpr UINT kIddOutputHtml = 4194;
constexpr UINT kIddResultManager = 4196;
constexpr UINT kIdrStudioFrame = 3498;
constexpr UINT kIddShellRunningOptions = 4185;

// Studio frame panes.
constexpr UINT kPaneCatalog = 440;
constexpr UINT kPaneSyntax = 441;
// The shell frame's output pane.
constexpr UINT kPaneShellOutput = 442;

// The output pane's show-command list.
constexpr UINT kIddShowCommand = 4233;

// Procedure note editor (dialog 4223) and viewer (4234): commands of the
// editor's bar and menus, its menus and its refresh message.
constexpr UINT kCmdNoteNew = 33241;
constexpr UINT kCmdNoteOpen = 33242;
constexpr UINT kCmdNoteSave = 33243;
constexpr UINT kCmdNoteSaveAs = 33244;
constexpr UINT kCmdNoteCut = 33206;
constexpr UINT kCmdNoteCopy = 33207;
constexpr UINT kCmdNotePaste = 33217;
constexpr UINT kCmdNoteSelectAll = 33219;
constexpr UINT kCmdNoteFindReplace = 33221;
constexpr UINT kCmdNoteUndo = 33248;
constexpr UINT kCmdNoteRedo = 33214;
constexpr UINT kCmdNoteFontDialog = 33222;
constexpr UINT kCmdNoteRemoveLink = 33223;
constexpr UINT kCmdNoteInsertLink = 33230;
constexpr UINT kCmdNoteDelete = 33218;
// Numbered lists 1, 2, 3 / a, b, c / A, B, C / I, II, III / i, ii, iii.
constexpr UINT kCmdNoteNumberedFirst = 33224;
constexpr UINT kCmdNoteNumberedLast = 33228;
constexpr UINT kCmdNoteBulletList = 33229;
constexpr UINT kCmdNoteToggleNumbering = 34645;
constexpr UINT kCmdNoteToggleBullets = 34646;
// Alignment left, right, centre, justified.
constexpr UINT kCmdNoteAlignFirst = 34641;
constexpr UINT kCmdNoteAlignLast = 34644;
constexpr UINT kCmdNoteBold = 34638;
constexpr UINT kCmdNoteItalic = 34639;
constexpr UINT kCmdNoteUnderline = 34640;
constexpr UINT kCmdNoteFontName = 34636;
constexpr UINT kCmdNoteFontSize = 34637;
constexpr UINT kCmdNoteTextColor = 34647;
// In the text colour pop-up: a colour of the selector, the colour dialog.
constexpr UINT kCmdNoteColorSelector = 1081;
constexpr UINT kCmdNoteMoreColors = 1082;
constexpr UINT kCmdNoteInsertPicture = 33238;
constexpr UINT kCmdNoteInsertFile = 33239;
constexpr UINT kCmdNoteInsertObject = 33240;
constexpr UINT kCmdNotePin = 6303;
// Context menus: no selection, an embedded object, the viewer, a selection.
constexpr UINT kMenuNoteEdit = 4226;
constexpr UINT kMenuNoteObject = 4227;
constexpr UINT kMenuNoteViewer = 4229;
constexpr UINT kMenuNoteSelection = 4230;
// The editor's bar shows the selection's state again.
constexpr UINT kMsgNoteRefresh = 0xA482;

} // namespace scriptbench
