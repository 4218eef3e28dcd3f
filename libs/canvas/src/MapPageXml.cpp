// Writing page files (the reader is MapPageXmlRead.cpp). The layout is described in
// docs/map-format.md; unknown elements are skipped so that newer pages still
// open, but a malformed known element refuses the whole page.
#include "canvas/MapPageXml.h"

#include "MapPageXmlLimits.h"

#include "canvas/CNetMap.h"
#include "canvas/CompMonitor.h"
#include "canvas/CompPath.h"
#include "canvas/MapLimits.h"
#include "corelib/AtomicFile.h"
#include "corelib/CMarkup.h"
#include "corelib/QVGuid2.h"
#include "corelib/QVLastError.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace canvas {

namespace fs = std::filesystem;

namespace {

using pagexml::kFormatVersion;
using pagexml::kMaxLinkWidth;

// An opaque colour as #rrggbb; one with transparency as #aarrggbb, which
// every reader of this format already takes (QColor reads both).
std::string ColorText(QColor c) {
    // Opaque red becomes "#ff0000", and the same red with an alpha of 128 becomes "#80ff0000".
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toStdString();
}

// The reader requires x and y and takes a missing w or h as 0.
void PutRect(CMarkup& x, const QRect& r) {
    x.SetAttrib("x", r.x());
    x.SetAttrib("y", r.y());
    x.SetAttrib("w", r.width());
    x.SetAttrib("h", r.height());
}

// Call it after AddElem, since the attributes go to the element just added. Links pass withRect as
// false: their elements carry no box, and the reader asks for none.
void PutCommon(CMarkup& x, const CCompBase& c, bool withRect = true) {
    x.SetAttrib("id", QVGuid2(c.GetId()).ToStringHex());
    x.SetAttrib("name", c.GetName());
    // Which path object is the active one belongs to the open view, not the page.
    const std::uint32_t state =
        c.GetType() == kTypePathlet ? c.GetState() & ~CCompPathlet::kStateActive : c.GetState();
    // The reader takes a missing state as 1, so only other values are written, 0 included.
    if (state != 1)
        x.SetAttrib("state", std::to_string(state));
    if (withRect)
        PutRect(x, c.GetRect());
}

// A note with a hyperlink: the box as a rich text's, the link's kind and
// text and the show-command fields as attributes, the formatted text and
// each parameter as children.
void WriteHyperlinkNote(CMarkup& x, const CCompRichTextHyperlink& t) {
    x.AddElem("HyperlinkNote");
    PutCommon(x, t);
    x.SetAttrib("fill", ColorText(t.GetFillColor()));
    x.SetAttrib("frame", ColorText(t.GetFrameColor()));
    x.SetAttrib("frameWidth", t.GetFrameWidth());
    HyperlinkParams params;
    int kind = CCompRichTextHyperlink::kNoLink;
    std::string text;
    // Fills all three variables at once; they are declared with the values of a note without a
    // link.
    t.GetLinkFunPara(params, kind, text);
    x.SetAttrib("linkKind", kind);
    x.SetAttrib("linkText", text);
    // Pairs each attribute name with a pointer to the note's own string, so nothing is copied.
    // Empty ones are left out and come back as empty text.
    const std::pair<const char*, const std::string*> fields[] = {{"device", &t.GetDevice()},
                                                                 {"dataFolder", &t.GetDataFolder()},
                                                                 {"showCommand", &t.GetShowCommand()},
                                                                 {"execTime", &t.GetExecTime()}};
    for (const auto& [name, value] : fields)
        if (!value->empty())
            x.SetAttrib(name, *value);
    // ReadHyperlinkNote tells the children apart by their tags, so the formatted text and the
    // parameters need no fixed order.
    x.AddChildElem("Html", t.GetRichText());
    for (const auto& [key, value] : params) {
        x.AddChildElem("Param");
        // The child calls work on the Param just added, while the note remains the main element.
        x.SetChildAttrib("key", key);
        x.SetChildAttrib("first", value.first);
        x.SetChildAttrib("second", value.second);
    }
}

// Parsing with one error message per page: the first fault wins. Every
// accessor reads the element at the markup's main position.
void WritePathLink(CMarkup& x, const CPathLinkBezier& l) {
    // Turns one path link into an element with a Hop child per device on the way. It has no box of
    // its own. A left-out type is read back as 0, and left-out texts and reasons as empty.
    x.AddElem("PathLink");
    PutCommon(x, l, false);
    x.SetAttrib("path", QVGuid2(l.GetPathId()).ToStringHex());
    x.SetAttrib("branch", l.GetBranch());
    if (l.GetPathType() != 0)
        x.SetAttrib("type", l.GetPathType());
    x.SetAttrib("src", l.GetSource());
    x.SetAttrib("dest", l.GetDestination());
    x.SetAttrib("end", l.GetEnd());
    if (!l.GetReason().empty())
        x.SetAttrib("reason", l.GetReason());
    x.SetAttrib("color", ColorText(l.GetColor()));
    x.SetAttrib("width", l.GetWidth());
    if (!l.GetFirstText().empty())
        x.SetAttrib("text1", l.GetFirstText());
    if (!l.GetSecondText().empty())
        x.SetAttrib("text2", l.GetSecondText());
    // Hops are written in travel order, as the list holds them. The device is always given because
    // the reader refuses a Hop without one; the other fields appear only when they have text.
    for (const PathHopData& h : l.GetHops()) {
        x.AddChildElem("Hop");
        x.SetChildAttrib("device", h.device);
        const std::pair<const char*, const std::string*> optional[] = {
            {"in", &h.inInterface}, {"inIp", &h.inIp},       {"out", &h.outInterface},
            {"outIp", &h.outIp},    {"nextHop", &h.nextHop}, {"route", &h.route}};
        for (const auto& [name, value] : optional)
            if (!value->empty())
                x.SetChildAttrib(name, *value);
    }
}

} // namespace

// Builds the page in memory: first the attributes of the root, then one element per component that
// is not deleted. Values equal to what the reader assumes are mostly left out, so a default
// changed on one side has to change on the other as well.
std::string MapPageXml::Write(const CNetMap& map) {
    CMarkup x;
    x.AddElem("NetMap");
    // The reader refuses a page whose number is above its own kFormatVersion.
    x.SetAttrib("version", kFormatVersion);
    x.SetAttrib("id", QVGuid2(map.GetId()).ToStringHex());
    x.SetAttrib("name", map.GetName());
    x.SetAttrib("type", map.GetNetMapType());
    x.SetAttrib("status", map.GetStatus());
    x.SetAttrib("background", ColorText(map.GetBackColor()));
    {
        std::ostringstream z;
        // Keeps the decimal point whatever the program's locale: under one with decimal commas,
        // 1.5 would become "1,5", which the reader refuses. The stream keeps six significant
        // digits, so 1.234567 is saved as 1.23457.
        z.imbue(std::locale::classic());
        z << map.GetActiveZoom();
        x.SetAttrib("zoom", z.str());
    }
    x.SetAttrib("width", map.GetNetMapSize().width());
    x.SetAttrib("height", map.GetNetMapSize().height());
    x.SetAttrib("showNotes", map.IsShowNoteWhenOpen() ? 1 : 0);
    x.SetAttrib("locked", map.IsLock() ? 1 : 0);
    // The alarm icon is on by default, so only its absence is recorded; the check-fail flag below
    // is off by default and recorded only when on.
    if (!map.IsShowAlarmIcon())
        x.SetAttrib("alarmIcon", 0);
    if (map.IsShowCheckFailState())
        x.SetAttrib("checkFail", 1);
    if (map.GetTopologyMapType() != 0)
        x.SetAttrib("topologyType", map.GetTopologyMapType());
    // The label facts, written only when on: older readers ignore them.
    const std::pair<const char*, bool> facts[] = {{"showVendorModel", map.IsShowVendorModel()},
                                                  {"showMngIp", map.IsShowMngIp()},
                                                  {"showIosVersion", map.IsShowIosVersion()},
                                                  {"showSerialNumber", map.IsShowSerialNumber()},
                                                  {"showDevType", map.IsShowDevType()}};
    for (const auto& [attribute, on] : facts)
        if (on)
            x.SetAttrib(attribute, 1);
    // From here AddElem creates children of the root, so the root's attributes had to be set
    // before.
    x.IntoElem();

    // Elements follow the order of the component list, and the reader adds them in file order. The
    // first branch that fits decides the element; a component that fits none writes nothing.
    for (const auto& up : map.GetComponentList()) {
        const CCompBase& c = *up;
        if (c.IsDeleted())
            continue;
        // Stands ahead of the device branch, so a switch port gets its own element whatever its
        // base type is.
        if (c.GetType() == kTypeSwitchPort) {
            const auto& p = static_cast<const CCompSwitchPort&>(c);
            x.AddElem("SwitchPort");
            PutCommon(x, c);
            x.SetAttrib("switch", p.GetSwitchName());
        } else if (c.GetBaseType() == kBaseDevice) {
            const auto& d = static_cast<const CCompDevice&>(c);
            x.AddElem("Device");
            PutCommon(x, c);
            x.SetAttrib("type", d.GetType());
            // The reader takes a missing symbol as 0.
            if (d.GetSymbolID() != 0)
                x.SetAttrib("symbol", d.GetSymbolID());
            // Usually the same as the name, and then left out: a device "R1" with the id "R1"
            // writes nothing, one with the id "R1-b" does. Without the attribute the reader does
            // not touch the id.
            if (d.GetDevNmgrID() != d.GetName())
                x.SetAttrib("nmgrId", d.GetDevNmgrID());
            // An invalid colour means that none was chosen. Its text would be that of a real
            // colour, and the device would come back with a background.
            if (d.GetBackColor().isValid())
                x.SetAttrib("back", ColorText(d.GetBackColor()));
            // A parent id of 0 stands for no parent and is not written.
            if (d.GetParentObjectID() != 0)
                x.SetAttrib("parent", QVGuid2(d.GetParentObjectID()).ToStringHex());
            if (!d.GetNameFont().empty())
                x.SetAttrib("nameFont", d.GetNameFont());
        } else if (c.GetType() == kTypeLink) {
            const auto& l = static_cast<const CCompLink&>(c);
            x.AddElem("Link");
            // A link is stored by the names of its devices and ports and has no box. The reader
            // refuses it if either device name is empty.
            PutCommon(x, c, false);
            x.SetAttrib("dev0", l.GetDevName(0));
            x.SetAttrib("port0", l.GetPortName(0));
            x.SetAttrib("dev1", l.GetDevName(1));
            x.SetAttrib("port1", l.GetPortName(1));
            x.SetAttrib("color", ColorText(l.GetColor()));
            x.SetAttrib("width", l.GetWidth());
            // Dash and arrow are left out when 0, the value the reader assumes for both.
            if (l.GetDashStyle() != 0)
                x.SetAttrib("dash", l.GetDashStyle());
            if (l.GetArrowStyle() != 0)
                x.SetAttrib("arrow", l.GetArrowStyle());
            if (!l.GetPortFont().empty())
                x.SetAttrib("portFont", l.GetPortFont());
            if (l.IsPortLabelTransparent())
                x.SetAttrib("portTransparent", 1);
        } else if (c.GetBaseType() == kBaseShape && CCompSimple::IsShapeType(c.GetType())) {
            const auto& s = static_cast<const CCompSimple&>(c);
            x.AddElem("Shape");
            PutCommon(x, c);
            x.SetAttrib("type", s.GetType());
            if (s.IsAntiDiagonal())
                x.SetAttrib("antiDiagonal", 1);
            x.SetAttrib("color", ColorText(s.GetLineColor()));
            // Presence is the information here: the reader sets a fill only if the attribute
            // exists, so an unfilled shape must not write one.
            if (s.IsFilled())
                x.SetAttrib("fill", ColorText(s.GetFillColor()));
            x.SetAttrib("width", s.GetLineWidth());
            if (s.GetDashStyle() != 0)
                x.SetAttrib("dash", s.GetDashStyle());
            if (s.GetArrowStyle() != 0)
                x.SetAttrib("arrow", s.GetArrowStyle());
            // A stroke's points, as ten-thousandths of its bounds.
            if (s.IsStroke()) {
                // Points are "x,y" pairs separated by single spaces: (0, 0) and (0.33333, 1)
                // become "0,0 3333,10000". The reader accepts 0 to 10000 and needs two points at
                // least.
                std::string points;
                for (const QPointF& f : s.GetStrokeFractions())
                    points += (points.empty() ? "" : " ") + std::to_string(std::lround(f.x() * 10000)) + "," +
                              std::to_string(std::lround(f.y() * 10000));
                x.SetAttrib("points", points);
            }
        } else if (c.GetType() == kTypeSite) {
            const auto& s = static_cast<const CCompSite&>(c);
            x.AddElem("Site");
            PutCommon(x, c);
            x.SetAttrib("fill", ColorText(s.GetFillColor()));
            if (!s.GetAlias().empty())
                x.SetAttrib("alias", s.GetAlias());
            if (!s.GetDescription().empty())
                x.SetAttrib("description", s.GetDescription());
            // Whether the description is shown is stored apart from its text, so hiding it does
            // not lose the text.
            if (s.IsDescriptionShown())
                x.SetAttrib("showDescription", 1);
            if (!s.GetTitleFont().empty())
                x.SetAttrib("titleFont", s.GetTitleFont());
            if (!s.GetDescriptionFont().empty())
                x.SetAttrib("descriptionFont", s.GetDescriptionFont());
        } else if (const auto* probe = dynamic_cast<const CCompProbe*>(&c)) {
            x.AddElem("Monitor");
            PutCommon(x, c);
            // The monitor is recorded by id together with its name, and the reader keeps the name
            // even if the id cannot be parsed.
            x.SetAttrib("monitor", QVGuid2(probe->GetObjectGuid()).ToStringHex());
            x.SetAttrib("monitorName", probe->GetObjectName());
        } else if (c.GetType() == kTypeDeviceGroup) {
            const auto& g = static_cast<const CCompDeviceGroup&>(c);
            x.AddElem("DeviceGroup");
            PutCommon(x, c);
            x.SetAttrib("fill", ColorText(g.GetFillColor()));
        } else if (c.GetType() == kTypeLabel) {
            const auto& l = static_cast<const CCompLabel&>(c);
            x.AddElem("Label");
            PutCommon(x, c);
            // A label refers to its owner by name, not by component id.
            x.SetAttrib("owner", l.GetOwnerName());
            x.SetAttrib("valueType", l.GetValueType());
            if (!l.GetAlias().empty())
                x.SetAttrib("alias", l.GetAlias());
            if (l.IsAlarm())
                x.SetAttrib("alarm", 1);
            // Written only when set, so pages of plain labels read as before.
            if (!l.GetFont().empty())
                x.SetAttrib("font", l.GetFont());
            // A fully transparent fill is left out; the reader then keeps the fill that a new
            // label starts with.
            if (l.GetFillColor().alpha() != 0)
                x.SetAttrib("fill", ColorText(l.GetFillColor()));
            // One child per line of text, in order, so a line may hold any separator.
            for (const auto& t : l.GetTexts())
                x.AddChildElem("Line", t);
        } else if (c.GetType() == kTypeNoteHyperlink) {
            WriteHyperlinkNote(x, static_cast<const CCompRichTextHyperlink&>(c));
        } else if (c.GetType() == kTypeRichText) {
            const auto& t = static_cast<const CCompRichText&>(c);
            // The formatted text is the element's own data, while WriteHyperlinkNote has to put it
            // in a child beside its parameters.
            x.AddElem("RichText", t.GetRichText());
            PutCommon(x, c);
            x.SetAttrib("fill", ColorText(t.GetFillColor()));
            x.SetAttrib("frame", ColorText(t.GetFrameColor()));
            x.SetAttrib("frameWidth", t.GetFrameWidth());
        } else if (c.GetType() == kTypePathLink) {
            WritePathLink(x, static_cast<const CPathLinkBezier&>(c));
        } else if (c.GetType() == kTypePathlet) {
            const auto& p = static_cast<const CCompPathlet&>(c);
            x.AddElem("Path");
            // For this type the shared part drops the active bit, so opening a saved page does not
            // mark a path as active.
            PutCommon(x, c);
            x.SetAttrib("src", p.GetSource());
            x.SetAttrib("dest", p.GetDestination());
            // The two attributes belong together: the reader looks at the object's name only when
            // an object id is present.
            if (p.GetObjectGuid() != 0) {
                x.SetAttrib("object", QVGuid2(p.GetObjectGuid()).ToStringHex());
                x.SetAttrib("objectName", p.GetObjectName());
            }
            // Keeps the lines in order, one child each; the reader collects them by the same tag.
            for (const auto& line : p.GetLines())
                x.AddChildElem("Line", line);
        } else if (c.GetType() == kTypeText || c.GetType() == kTypeMapNote) {
            const auto& t = static_cast<const CCompText&>(c);
            x.AddElem("Text", t.GetText());
            PutCommon(x, c);
            // Plain texts and map notes share this element, and the type tells the reader which
            // one to create.
            x.SetAttrib("type", t.GetType());
            x.SetAttrib("color", ColorText(t.GetTextColor()));
            if (t.GetAlignment() != 0)
                x.SetAttrib("align", t.GetAlignment());
            if (!t.GetFont().empty())
                x.SetAttrib("font", t.GetFont());
            // The default depends on the type. The reader creates the text with its type first and
            // keeps that fill when the attribute is missing, so only a different colour needs
            // writing.
            if (t.GetFillColor() != CCompText::DefaultFill(t.GetType()))
                x.SetAttrib("fill", ColorText(t.GetFillColor()));
        }
    }
    // Steps back out of the root, undoing the IntoElem before the loop.
    x.OutOfElem();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + x.GetDoc();
}

// The page is complete in memory before the file is touched. On failure the stored error text
// becomes the end of the new message; it is read while the argument is built, before the new
// message replaces it.
bool MapPageXml::WriteFile(const CNetMap& map, const fs::path& file) {
    if (!WriteFileAtomic(file, Write(map)))
        return SetQVErrorFalse("The map file \"" + file.string() + "\" cannot be written: " +
                               QVLastError::Instance()->QVLastError::Instance()->GetLastErrorText());
    return true;
}

} // namespace canvas
