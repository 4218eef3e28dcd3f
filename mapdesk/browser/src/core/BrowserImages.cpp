/*
 * Draws the icons of the browser's two trees and lays them out in one image list per tree, as
 * three runs: images the tree had before, one symbol per registered device type, then the own
 * icons. Build has to come first. It takes the length of the first run from the device tree and
 * forces the group tree's list to that length, so a symbol or own icon has the same index in both
 * trees. Rebuild then renews the symbols after the type registry changes, carries the own icons
 * over and shifts the items that show them. The lists stay owned here; the trees are handed raw
 * pointers.
 */
#include "BrowserImages.h"

#include "TreeWalk.h"
#include "browser/ObjectBrowser.h"

#include "canvas/CSymbolManager.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace browser {

namespace {

constexpr int kSize = 16;

QPixmap Blank() {
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap starts with undefined pixels, so it has to be cleared before anything is drawn
    // on it or it is used as padding.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The symbol the map draws the type with: its own, else its main type's.
QIcon Symbol(int type) {
    const canvas::CSymbolManager& symbols = canvas::CSymbolManager::Instance();
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(type);
    const canvas::CSymbol* symbol = reg ? symbols.FindASymbol(reg->GetSymbolID()) : nullptr;
    // A registered type without a symbol of its own borrows its main type's; an unregistered type
    // skips both lookups and gets the default symbol.
    if (!symbol && reg)
        symbol = symbols.FindASymbol(reg->GetMainType());
    return QIcon(QPixmap::fromImage((symbol ? *symbol : symbols.GetSymbolOrDefault(0)).Picture(kSize)));
}

void Folder(QPainter& p, const QColor& colour, bool open) {
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 5, 2);
    // The open flap is painted last, over the body, and leans right: its top edge runs from x 3 to
    // 15, its bottom edge from x 1 to 13.
    if (open) {
        p.setBrush(colour.lighter(130));
        p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)}));
    }
}

void Plug(QPainter& p, const QColor& colour) {
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    p.drawRect(3, 5, 10, 7);
    p.setBrush(Qt::white);
    p.drawRect(5, 7, 2, 2);
    p.drawRect(9, 7, 2, 2);
}

void Sheet(QPainter& p, const QColor& colour) {
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 10, 14);
    p.setPen(colour);
    // Four text lines, at y 4, 7, 10 and 13, all inside the sheet's outline, which ends at y 15.
    for (int y = 4; y < 14; y += 3)
        p.drawLine(5, y, 11, y);
}

void Globe(QPainter& p, const QColor& colour) {
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawEllipse(1, 1, 13, 13);
    p.setPen(Qt::white);
    p.drawLine(1, 8, 14, 8);
    p.drawEllipse(5, 1, 5, 13);
}

} // namespace

// Works in two stages: the clouds and the end system reuse the map's symbols and return at once,
// while the other offsets are painted by hand on a blank pixmap. An offset without a case gets a
// small grey square, so each offset yields a picture and the list keeps its numbering.
QIcon OwnIconPicture(int offset) {
    switch (offset) {
    case kOwnLanCloud:
        return Symbol(DeviceType::lan_segment);
    case kOwnWanCloud:
        return Symbol(DeviceType::wan_cloud);
    case kOwnDmvpn:
        return Symbol(DeviceType::dmvpn);
    case kOwnEndSystemItem:
        return Symbol(DeviceType::end_system);
    default:
        break;
    }
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (offset) {
    case kOwnSwitchPort:
        Plug(p, QColor(70, 110, 200));
        break;
    case kOwnVendorModelTable:
    case kOwnDeviceSpecTable:
        Sheet(p, QColor(40, 120, 60));
        break;
    case kOwnInterface:
        Plug(p, QColor(60, 160, 70));
        break;
    case kOwnInterfaceNoDupCheck:
        Plug(p, QColor(230, 150, 40));
        break;
    case kOwnAclFolder:
        Folder(p, QColor(200, 80, 60), false);
        break;
    case kOwnAcl:
        Sheet(p, QColor(200, 80, 60));
        break;
    case kOwnRouteFolder:
        Folder(p, QColor(90, 120, 200), false);
        break;
    case kOwnRoute: {
        p.setPen(QPen(QColor(90, 120, 200), 2));
        p.drawLine(2, 8, 13, 8);
        p.drawLine(9, 4, 13, 8);
        p.drawLine(9, 12, 13, 8);
        break;
    }
    case kOwnGroupLike:
    case kOwnGroup:
        Folder(p, QColor(240, 200, 80), false);
        break;
    case kOwnTemplateLinkGroup:
        Folder(p, QColor(190, 190, 190), false);
        break;
    case kOwnSelected:
        Folder(p, QColor(240, 200, 80), true);
        break;
    case kOwnSite:
        Globe(p, QColor(50, 130, 190));
        break;
    case kOwnUnassigned:
        Globe(p, QColor(150, 150, 150));
        break;
    case kOwnDoNotScan:
        p.setPen(QPen(QColor(200, 40, 40), 2));
        p.drawEllipse(2, 2, 11, 11);
        p.drawLine(4, 12, 12, 4);
        break;
    default:
        p.setPen(QColor(150, 150, 150));
        p.drawRect(4, 4, 7, 7);
        break;
    }
    return QIcon(pixmap);
}

QIcon DeviceSymbolPicture(int index) {
    return Symbol(QVDeviceFactory::Instance()->GetDeviceTypeByIndex(index));
}

int DeviceSymbolCount() {
    return QVDeviceFactory::Instance()->GetTypeCount();
}

BrowserImages::BrowserImages() = default;
BrowserImages::~BrowserImages() = default;

namespace {

// A copy of a tree's own list, cut or padded to `count` images (both
// trees number their symbols and own icons from the same base).
std::unique_ptr<CImageList> StartList(const CTreeCtrl& tree, int count) {
    // Working on a copy lets the list be cut and extended without touching the one the tree is
    // still using.
    auto list = std::make_unique<CImageList>();
    const CImageList* had = tree.GetImageList(TVSIL_NORMAL);
    if (had)
        list->Create(had);
    else
        list->Create(kSize, kSize, 0, 1, 1);
    // With a count of 5, a list of 3 images gains two blank ones and a list of 7 loses its last
    // two. A negative count leaves the length alone.
    if (count >= 0) {
        if (list->GetImageCount() > count)
            list->SetImageCount(count);
        while (list->GetImageCount() < count)
            list->Add(QIcon(Blank()));
    }
    return list;
}

} // namespace

// Appends the symbols first and the own icons second; the index arithmetic in Build and Rebuild
// depends on this order. With `own` given, its icons are copied over instead of being drawn again.
void BrowserImages::Fill(CImageList& list, const CImageList* own) const {
    for (int i = 0; i < DeviceSymbolCount(); ++i)
        list.Add(DeviceSymbolPicture(i));
    if (own) {
        for (int i = 0; i < own->GetImageCount(); ++i)
            list.Add(own->GetIcon(i));
        return;
    }
    for (int i = 0; i < kOwnIconCount; ++i)
        list.Add(OwnIconPicture(i));
}

void BrowserImages::Build(CTreeCtrl& groupTree, CTreeCtrl& deviceTree) {
    const CImageList* had = deviceTree.GetImageList(TVSIL_NORMAL);
    // The device tree's count serves for both trees; a tree without a list gives a base of 0.
    m_deviceBase = had ? had->GetImageCount() : 0;
    m_device = StartList(deviceTree, m_deviceBase);
    m_group = StartList(groupTree, m_deviceBase);
    Fill(*m_device, nullptr);
    Fill(*m_group, nullptr);
    m_ownBase = m_deviceBase + DeviceSymbolCount();
    deviceTree.SetImageList(m_device.get(), TVSIL_NORMAL);
    groupTree.SetImageList(m_group.get(), TVSIL_NORMAL);
}

// Does nothing before Build has run or while no device types are registered. Otherwise both trees
// are handled with the same old and new own-icon base, and m_ownBase changes only after both are
// done.
bool BrowserImages::Rebuild(CTreeCtrl& groupTree, CTreeCtrl& deviceTree) {
    if (QVDeviceFactory::Instance()->GetAllDeviceTypes().empty() || !m_device || !m_group)
        return false;
    const int oldOwn = m_ownBase;
    const int newOwn = m_deviceBase + DeviceSymbolCount();
    auto rebuild = [&](std::unique_ptr<CImageList>& list, CTreeCtrl& tree) {
        if (list->GetImageCount() <= m_deviceBase)
            return;
        // The own icons are saved first, because the cut down to m_deviceBase below drops them
        // together with the old symbols.
        CImageList own;
        own.Create(kSize, kSize, 0, 1, 1);
        for (int i = oldOwn; i < list->GetImageCount(); ++i)
            own.Add(list->GetIcon(i));
        auto fresh = std::make_unique<CImageList>();
        fresh->Create(list.get());
        fresh->SetImageCount(m_deviceBase);
        Fill(*fresh, &own);
        // The tree gets the new list before the assignment below destroys the old one, so it is
        // never left pointing at a deleted list.
        tree.SetImageList(fresh.get(), TVSIL_NORMAL);
        list = std::move(fresh);
        // Every item that shows an own icon keeps its picture.
        if (newOwn != oldOwn)
            for (HTREEITEM item : AllItems(tree)) {
                // With a base of 10 and 40 types the own icons start at 50; with 42 types they
                // start at 52, so an item showing 53 moves to 55. The normal and selected images
                // are tested separately, as just one of them may be an own icon.
                int image = 0, selected = 0;
                tree.GetItemImage(item, image, selected);
                if (image >= oldOwn || selected >= oldOwn)
                    tree.SetItemImage(item, image >= oldOwn ? image + newOwn - oldOwn : image,
                                      selected >= oldOwn ? selected + newOwn - oldOwn : selected);
            }
        tree.Invalidate();
    };
    rebuild(m_device, deviceTree);
    rebuild(m_group, groupTree);
    m_ownBase = newOwn;
    return true;
}

} // namespace browser
