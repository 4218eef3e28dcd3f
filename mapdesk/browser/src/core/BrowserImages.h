// The image lists of the browser's two trees: the images the pane's trees
// had, then one 16-pixel device symbol per registered device type (in the
// registry's order, so that a symbol's index is its type's registry index),
// then the browser's own icons (folders, sites, interfaces and the like,
// addressed by their offset from the own-icon base).
#pragma once

#include "mfc/CTreeCtrl.h"

#include <QIcon>

#include <memory>

namespace browser {

// The own icon at an offset (OwnIcon), drawn for the 16-pixel trees.
QIcon OwnIconPicture(int offset);
// The symbol of the registry's device type at an index.
QIcon DeviceSymbolPicture(int index);
// How many device symbols the lists hold: the registry's type count.
int DeviceSymbolCount();

class BrowserImages {
public:
    BrowserImages();
    ~BrowserImages();

    // Builds both lists and gives them to the trees.
    void Build(CTreeCtrl& groupTree, CTreeCtrl& deviceTree);
    // After the device types changed: fresh symbols, the own icons moved
    // behind them, every item showing an own icon shifted with them. False
    // when nothing was rebuilt.
    bool Rebuild(CTreeCtrl& groupTree, CTreeCtrl& deviceTree);
    int DeviceBase() const { return m_deviceBase; }
    int OwnBase() const { return m_ownBase; }

private:
    void Fill(CImageList& list, const CImageList* own) const;
    std::unique_ptr<CImageList> m_device, m_group;
    int m_deviceBase = 0, m_ownBase = 0;
};

} // namespace browser
