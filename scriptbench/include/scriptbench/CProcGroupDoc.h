// The studio document of a procedure group: loads the group file through the
// engine, owns its chart document, saves the drawing and the nodes back (the
// engine also writes the group's generated script) and asks before unsaved
// changes are dropped.
#pragma once

#include "scriptbench/CQVGDocument.h"
#include "scriptbench/FlowChart.h"

#include "corelib/EventDispatcher.h"

class QVPESComponent;

namespace scriptbench {

class CFlowChartView;

// Catalog, procedure-file and 1302 events: the group document lets them pass
// and does not react to them.
class CProcGroupDocEventSubsciber : public EventSubscriber {
public:
    int IsDoable(PublishData) override { return 1; }
    int OnPublishBefore(PublishData) override { return 1; }
    void OnPublishAfter(PublishData) override {}
};

class CProcGroupDoc : public CQVGDocument {
    DECLARE_DYNCREATE(CProcGroupDoc)
public:
    CProcGroupDoc();
    ~CProcGroupDoc() override;

    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    BOOL SaveModified() override;
    // Only checks the file is there: the engine reads it in OpenLocation.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;

    bool NewForLocation() override;
    bool OpenLocation(const QVGuid2& id, QVPESLocation* location) override;
    CView* GetMainView() override;
    CFlowChartView* GetChartView();

    FlowChartHolder& Holder() { return m_holder; }
    QVPESComponent* Group() const;

    afx_msg void OnSave();

private:
    FlowChartHolder m_holder;
    CProcGroupDocEventSubsciber* m_subscriber = nullptr;
    // The group file did not load when the document was opened.
    bool m_loadFailed = false;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
