// The map browser view's message map: its own commands and those of the
// search box and the file commands, kept in one place.
#include "mapfiles/mapbrowser/CThumbnailVisioMapView.h"

#include "mapfiles/mapbrowser/MapBrowserIds.h"

#include "xtp/CommandBars.h"

using namespace mapbrowser;

// The runtime-class macro lets the framework create the view by class, so the view must keep a
// constructor without arguments. In the map below, both delete ids, for one file and for several,
// end in OnDeleteFromDisk, so that handler has to work from the selection and not from the id. The
// OnUpdateViewMode range covers every id from ID_VIEW_SMALLICON to ID_VIEW_DETAILS, so renumbering
// those ids changes what it updates. The search box reports through notifications matched by code
// and id, hence its ON_NOTIFY entries. A command added to ContextMenuCommands needs an entry here,
// or choosing it will not reach this view.
IMPLEMENT_DYNCREATE(CThumbnailVisioMapView, CView)

BEGIN_MESSAGE_MAP(CThumbnailVisioMapView, CView)
ON_COMMAND(ID_VIEW_LARGEICON, &CThumbnailVisioMapView::OnViewLargeIcon)
ON_COMMAND(ID_VIEW_SMALLICON, &CThumbnailVisioMapView::OnViewSmallIcon)
ON_COMMAND(ID_VIEW_LIST, &CThumbnailVisioMapView::OnViewList)
ON_COMMAND(ID_VIEW_DETAILS, &CThumbnailVisioMapView::OnViewDetails)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_SMALLICON, ID_VIEW_DETAILS, &CThumbnailVisioMapView::OnUpdateViewMode)
ON_COMMAND(ID_THUMBNIAL_VIEWS, &CThumbnailVisioMapView::OnThumbnailViews)
ON_COMMAND(ID_THUMBNIAL_SHOWTIP, &CThumbnailVisioMapView::OnShowTip)
ON_UPDATE_COMMAND_UI(ID_THUMBNIAL_SHOWTIP, &CThumbnailVisioMapView::OnUpdateShowTip)
ON_COMMAND(ID_FILE_NEW, &CThumbnailVisioMapView::OnFileNew)
ON_WM_DESTROY()
ON_COMMAND(ID_THUMBNAIL_OPENBYQUORVANE, &CThumbnailVisioMapView::OnOpenByProgram)
ON_COMMAND(ID_THUMBNAIL_OPENBYVISIO, &CThumbnailVisioMapView::OnOpenByVisio)
ON_COMMAND(ID_THUMBNAIL_OPENBYCHOOSE, &CThumbnailVisioMapView::OnOpenByChoose)
ON_COMMAND(ID_THUMBNAIL_LOCATEONDISK, &CThumbnailVisioMapView::OnLocateOnDisk)
ON_COMMAND(ID_THUMBNAIL_DELETEFROMDISK, &CThumbnailVisioMapView::OnDeleteFromDisk)
ON_COMMAND(ID_THUMBNAIL_DELETEFROMDISKS, &CThumbnailVisioMapView::OnDeleteFromDisk)
ON_COMMAND(ID_THUMBNAIL_COPYFULLPATH, &CThumbnailVisioMapView::OnCopyFullPath)
ON_COMMAND(ID_THUMBNAIL_UPLOADTOMS, &CThumbnailVisioMapView::OnUploadToServer)
ON_COMMAND(ID_THUMBNAIL_OPEN, &CThumbnailVisioMapView::OnOpen)
ON_NOTIFY(CXTPControlComboBox::kExecuteNotification, ID_THUMBNIAL_SEARCH,
          &CThumbnailVisioMapView::OnSearchExecute)
ON_NOTIFY(CXTPControlComboBox::kEditChangeNotification, ID_THUMBNIAL_SEARCH,
          &CThumbnailVisioMapView::OnSearchEditChange)
ON_NOTIFY(CXTPControlComboBox::kSetFocusNotification, ID_THUMBNIAL_SEARCH,
          &CThumbnailVisioMapView::OnSearchSetFocus)
ON_UPDATE_COMMAND_UI(ID_THUMBNIAL_SEARCH, &CThumbnailVisioMapView::OnUpdateSearch)
END_MESSAGE_MAP()
