// Reading page files. The layout is described in docs/map-format.md;
// unknown elements are skipped so that newer pages still open, but a
// malformed known element refuses the whole page.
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

// Reads typed attributes from the element the markup stands on and remembers the first fault. A
// failed accessor still returns its default, so a branch can read all its fields without testing
// each one; Read looks at Ok before it keeps the component. The markup is held by reference and
// must outlive this object.
class Reader {
public:
    Reader(CMarkup& x, std::string source) : m_x(x), m_source(std::move(source)) {}

    // Later faults are often a result of the first, so they do not replace its message.
    bool Fail(const std::string& what) {
        if (m_error.empty())
            m_error = "The map file \"" + m_source + "\" cannot be read: " + what;
        return false;
    }
    const std::string& Error() const { return m_error; }
    bool Ok() const { return m_error.empty(); }
    std::string Tag() const { return "<" + m_x.GetTagName() + ">"; }
    std::string Text(const char* attr) const { return m_x.GetAttrib(attr); }

    // A missing or empty attribute gives def, and is a fault only when required. The number must
    // fill the whole text: "-3" is read, while "12px", " 12" and "+5" are refused, as is a number
    // too large for the type.
    long long Int(const char* attr, long long def, bool required = false) {
        const std::string s = m_x.GetAttrib(attr);
        if (s.empty()) {
            if (required)
                Fail(Tag() + " has no \"" + attr + "\".");
            return def;
        }
        long long v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops at the first character it cannot use, so p short of the end means there
        // was something after the number.
        if (ec != std::errc() || p != s.data() + s.size()) {
            Fail(Tag() + " has a bad \"" + attr + "\" value \"" + s + "\".");
            return def;
        }
        return v;
    }
    // A whole number that must lie in [lo, hi].
    long long IntIn(const char* attr, long long def, long long lo, long long hi, bool required = false) {
        // The default goes through the range check too, so def must lie within lo and hi or a
        // missing attribute becomes a fault. A width of 150 with a range of 0 to 100 fails and
        // returns def.
        const long long v = Int(attr, def, required);
        if (v < lo || v > hi) {
            Fail(Tag() + " has an out-of-range \"" + attr + "\" value \"" + Text(attr) + "\".");
            return def;
        }
        return v;
    }
    double Real(const char* attr, double def) {
        const std::string s = m_x.GetAttrib(attr);
        if (s.empty())
            return def;
        std::istringstream in(s);
        // Matches the writer, which also uses the decimal point whatever the locale.
        in.imbue(std::locale::classic());
        double v = 0;
        // Reading "1.5" runs into the end of the text and sets eof; in "1.5x" the x stops it
        // earlier, so eof is not set and the value is refused.
        if (!(in >> v) || !in.eof()) {
            Fail(Tag() + " has a bad \"" + attr + "\" value \"" + s + "\".");
            return def;
        }
        return v;
    }
    // Gives 0 both for a missing id and for a bad one, but only the bad one is recorded as a
    // fault.
    ObjectId Id() {
        const std::string s = m_x.GetAttrib("id");
        if (s.empty())
            return 0; // the map gives the component a new id
        QVGuid2 id;
        if (!id.FromStringHex(s)) {
            Fail(Tag() + " has a bad id \"" + s + "\".");
            return 0;
        }
        return id.GetValue();
    }
    QColor Color(const char* attr, QColor def) {
        const std::string s = m_x.GetAttrib(attr);
        if (s.empty())
            return def;
        // Takes both forms the writer produces, with and without transparency, and also the colour
        // names Qt knows.
        QColor c = QColor::fromString(QString::fromStdString(s));
        if (!c.isValid()) {
            Fail(Tag() + " has a bad colour \"" + s + "\".");
            return def;
        }
        return c;
    }
    // A box inside the coordinate range, so that every sum the drawing and
    // the hit tests make of its edges stays far from overflow.
    QRect Rect() {
        // All four numbers stay 64 bits wide until they are checked. A width of 5000000000 is
        // therefore refused as too large and not cut down to some int that looks valid.
        const long long w = Int("w", 0);
        const long long h = Int("h", 0);
        if (w < 0 || h < 0)
            Fail(Tag() + " has a negative size.");
        // The position is required, whereas a missing width or height counts as 0.
        const long long x = IntIn("x", 0, -MapPageXml::kMaxCoordinate, MapPageXml::kMaxCoordinate, true);
        const long long y = IntIn("y", 0, -MapPageXml::kMaxCoordinate, MapPageXml::kMaxCoordinate, true);
        if (w > MapPageXml::kMaxCoordinate || h > MapPageXml::kMaxCoordinate)
            Fail(Tag() + " is too large (" + Text("w") + " x " + Text("h") + ").");
        // Also true of a fault found earlier on the page; the empty box does no harm because the
        // component is then not added.
        if (!Ok())
            return QRect();
        return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    }
    void Common(CCompBase& c) {
        c.SetId(Id());
        c.SetName(m_x.GetAttrib("name"));
        // The default of 1 is the value the writer leaves out; the range covers all 32 bits of the
        // state.
        c.SetState(static_cast<std::uint32_t>(IntIn("state", 1, 0, 0xFFFFFFFFLL)));
    }

private:
    // Shared with Read, whose moves through the page decide which element the accessors see.
    CMarkup& m_x;
    std::string m_source;
    // Being empty is what Ok tests, so there is no separate flag to keep in step.
    std::string m_error;
};

// Reads what WriteHyperlinkNote writes. A missing colour or frame width keeps the value the note
// already has.
void ReadHyperlinkNote(CMarkup& x, Reader& rd, CCompRichTextHyperlink& t) {
    t.SetFillColor(rd.Color("fill", t.GetFillColor()));
    t.SetFrameColor(rd.Color("frame", t.GetFrameColor()));
    t.SetFrameWidth(static_cast<int>(rd.IntIn("frameWidth", t.GetFrameWidth(), 0, 100)));
    const int kind = static_cast<int>(rd.IntIn("linkKind", CCompRichTextHyperlink::kNoLink, -1, 0xFFFF));
    const std::string text = rd.Text("linkText");
    t.SetDevice(rd.Text("device"));
    t.SetDataFolder(rd.Text("dataFolder"));
    t.SetShowCommand(rd.Text("showCommand"));
    t.SetExecTime(rd.Text("execTime"));
    HyperlinkParams params;
    // Starts the search at the first child. The loop goes by tag, skips children it does not know,
    // and lets a later Param with the same key replace an earlier one.
    x.ResetChildPos();
    while (x.FindChildElem()) {
        if (x.GetChildTagName() == "Html")
            t.SetRichText(x.GetChildData());
        else if (x.GetChildTagName() == "Param")
            params[x.GetChildAttrib("key")] = {x.GetChildAttrib("first"), x.GetChildAttrib("second")};
    }
    // Set last, because the parameters are known only after all children have been read.
    t.SetLinkFunPara(params, kind, text);
}

} // namespace

// Reads the root's id, type, status and name, then the page settings, then one component per known
// element. With headOnly it stops after the first group, so the components are not looked at. A
// fault in any part ends with false and one message.
bool MapPageXml::Read(const std::string& xml, CNetMap& map, bool headOnly, const std::string& source) {
    CMarkup x;
    Reader rd(x, source);
    if (!x.SetDoc(xml)) {
        rd.Fail(x.GetError().empty() ? std::string("it is not well-formed XML.") : x.GetError());
        return SetQVErrorFalse(rd.Error());
    }
    // The comma expression first records the fault and then passes on the full message that Error
    // returns.
    if (!x.FindElem("NetMap"))
        return SetQVErrorFalse((rd.Fail("it is not a map page (no <NetMap> element)."), rd.Error()));
    // A page without a version counts as format 1.
    if (rd.Int("version", 1) > kFormatVersion)
        rd.Fail("it was written by a newer version (format " + rd.Text("version") + ").");
    const ObjectId id = rd.Id();
    const int type = static_cast<int>(rd.Int("type", kMapL3));
    const int status = static_cast<int>(rd.Int("status", kStatusComplete));
    if (type != kMapL3 && type != kMapL2)
        rd.Fail("unknown map type " + std::to_string(type) + ".");
    // Nothing has been stored in the map so far, so a refused head leaves it as it was.
    if (!rd.Ok())
        return SetQVErrorFalse(rd.Error());
    map.SetId(id);
    map.SetNetMapType(type);
    map.SetStatus(status);
    // A name the caller has already given the map wins over the one in the page.
    if (map.GetName().empty())
        map.SetName(rd.Text("name"));
    if (headOnly)
        return true;

    // Faults among these settings are not tested one by one: the loop below does not start once
    // one is recorded, and the check after it reports the fault.
    map.SetBackColor(rd.Color("background", Qt::white));
    map.SetActiveZoom(rd.Real("zoom", 1.0));
    map.SetNetMapSize(QSize(static_cast<int>(rd.IntIn("width", 2000, 0, MapPageXml::kMaxCoordinate)),
                            static_cast<int>(rd.IntIn("height", 1500, 0, MapPageXml::kMaxCoordinate))));
    map.SetShowNoteWhenOpen(rd.Int("showNotes", 0) != 0);
    // On when missing, since the writer records only that the icon is off.
    map.SetShowAlarmIcon(rd.Int("alarmIcon", 1) != 0);
    if (rd.Int("locked", 0) != 0)
        map.Lock();
    map.ShowCheckFailState(rd.Int("checkFail", 0) != 0);
    map.SetTopologyMapType(static_cast<int>(rd.IntIn("topologyType", 0, 0, 3)));
    map.SetShowVendorModel(rd.Int("showVendorModel", 0) != 0);
    map.SetShowMngIp(rd.Int("showMngIp", 0) != 0);
    map.SetShowIosVersion(rd.Int("showIosVersion", 0) != 0);
    map.SetShowSerialNumber(rd.Int("showSerialNumber", 0) != 0);
    map.SetShowDevType(rd.Int("showDevType", 0) != 0);

    // The accessors read the current element, so every attribute of the root has to be read before
    // this step.
    x.IntoElem();
    // Stops at the first element with a fault; a break inside a branch always follows a recorded
    // fault and ends at the same check.
    while (rd.Ok() && x.FindElem()) {
        const std::string tag = x.GetTagName();
        // Stays null for a tag that no branch knows, and the element is then passed over.
        std::unique_ptr<CCompBase> comp;
        if (tag == "Device") {
            // Checked as a 64-bit number before the cast to 16 bits, which would otherwise turn
            // 65537 into 1.
            const long long dt = rd.Int("type", kTypeRouter);
            if (!CCompDevice::IsDeviceType(dt)) {
                rd.Fail("<Device> has the type " + rd.Text("type") + ", which is not a device type.");
                break;
            }
            // A switch is a class of its own, as when the program places one.
            auto d = dt == kTypeSwitch ? std::make_unique<CCompSwitch>()
                                       : std::make_unique<CCompDevice>(static_cast<std::uint16_t>(dt));
            rd.Common(*d);
            d->SetRect(rd.Rect());
            // The upper bound is the largest int, so the cast cannot change the value.
            d->SetSymbolID(static_cast<int>(rd.IntIn("symbol", 0, 0, 0x7FFFFFFF)));
            if (!rd.Text("nmgrId").empty())
                d->SetDevNmgrID(rd.Text("nmgrId"));
            if (!rd.Text("back").empty())
                d->SetBackColor(rd.Color("back", QColor()));
            // Pages written before border devices have no parent.
            if (!rd.Text("parent").empty()) {
                // After a bad parent id the branch runs on, but the fault keeps the device out of
                // the map.
                QVGuid2 parent;
                if (!parent.FromStringHex(rd.Text("parent")))
                    rd.Fail("a <Device> has a bad parent id \"" + rd.Text("parent") + "\".");
                d->SetParentObjectID(parent.GetValue());
            }
            d->SetNameFont(rd.Text("nameFont"));
            comp = std::move(d);
        } else if (tag == "SwitchPort") {
            auto p = std::make_unique<CCompSwitchPort>();
            rd.Common(*p);
            p->SetRect(rd.Rect());
            p->SetSwitchName(rd.Text("switch"));
            comp = std::move(p);
        } else if (tag == "Link") {
            auto l = std::make_unique<CCompLink>();
            rd.Common(*l);
            // Only the presence of both names is required; whether such devices are on the page is
            // not asked here.
            if (rd.Text("dev0").empty() || rd.Text("dev1").empty())
                rd.Fail("a <Link> lacks one of its devices.");
            l->SetEnd(0, rd.Text("dev0"), rd.Text("port0"));
            l->SetEnd(1, rd.Text("dev1"), rd.Text("port1"));
            l->SetColor(rd.Color("color", l->GetColor()));
            // Uses the bound from the shared header, as do shapes and path links.
            l->SetWidth(static_cast<int>(rd.IntIn("width", 1, 0, kMaxLinkWidth)));
            l->SetDashStyle(static_cast<int>(rd.IntIn("dash", 0, 0, kDashStyleCount - 1)));
            l->SetArrowStyle(static_cast<int>(rd.IntIn("arrow", 0, 0, kArrowStyleCount)));
            // Older pages write every port name in the map's own look.
            l->SetPortFont(rd.Text("portFont"));
            l->SetPortLabelTransparent(rd.IntIn("portTransparent", 0, 0, 1) != 0);
            comp = std::move(l);
        } else if (tag == "Shape") {
            const long long st = rd.Int("type", kShapeRectangle);
            // Tested before the cast to 16 bits and before a shape is created from the type.
            if (!CCompSimple::IsShapeType(st)) {
                rd.Fail("<Shape> has an unknown type.");
                break;
            }
            auto s = std::make_unique<CCompSimple>(static_cast<std::uint16_t>(st));
            rd.Common(*s);
            s->SetRect(rd.Rect());
            s->SetAntiDiagonal(rd.Int("antiDiagonal", 0) != 0);
            s->SetLineColor(rd.Color("color", Qt::black));
            // Left alone when the attribute is missing, as that is how the writer marks a shape
            // without a fill.
            if (!rd.Text("fill").empty())
                s->SetFillColor(rd.Color("fill", Qt::white));
            s->SetLineWidth(static_cast<int>(rd.IntIn("width", 1, 0, kMaxLinkWidth)));
            s->SetDashStyle(static_cast<int>(rd.IntIn("dash", 0, 0, kDashStyleCount - 1)));
            s->SetArrowStyle(static_cast<int>(rd.IntIn("arrow", 0, 0, kArrowStyleCount)));
            // IsStroke depends on the type given at construction, so points are read only for
            // shapes that have them.
            if (s->IsStroke()) {
                std::vector<QPointF> fractions;
                std::istringstream points(rd.Text("points"));
                std::string pair;
                while (points >> pair) {
                    int fx = -1, fy = -1;
                    char comma = 0;
                    std::istringstream one(pair);
                    // "2500,5000" gives fx 2500, a comma and fy 5000, stored as (0.25, 0.5). A
                    // missing half, another separator or a value outside 0 to 10000 refuses the
                    // page.
                    if (!(one >> fx >> comma >> fy) || comma != ',' || fx < 0 || fx > 10000 || fy < 0 ||
                        fy > 10000) {
                        rd.Fail("<Shape> has an unreadable point.");
                        break;
                    }
                    fractions.emplace_back(fx / 10000.0, fy / 10000.0);
                }
                // One point makes no line, so a stroke needs at least two.
                if (rd.Ok() && fractions.size() < 2)
                    rd.Fail("<Shape> is a stroke without its points.");
                s->SetStrokeFractions(std::move(fractions));
            }
            comp = std::move(s);
        } else if (tag == "Site") {
            auto s = std::make_unique<CCompSite>();
            rd.Common(*s);
            s->SetRect(rd.Rect());
            s->SetFillColor(rd.Color("fill", s->GetFillColor()));
            s->SetAlias(rd.Text("alias"));
            s->SetDescription(rd.Text("description"));
            s->ShowDescription(rd.Int("showDescription", 0) != 0);
            s->SetTitleFont(rd.Text("titleFont"));
            s->SetDescriptionFont(rd.Text("descriptionFont"));
            comp = std::move(s);
        } else if (tag == "Monitor") {
            auto m = std::make_unique<CCompProbe>();
            rd.Common(*m);
            m->SetRect(rd.Rect());
            // A monitor id that cannot be parsed is not a fault here, unlike the ids of paths and
            // parents: the component is still added, with its monitor id left unset and its name
            // read.
            QVGuid2 monitor;
            if (monitor.FromStringHex(rd.Text("monitor")))
                m->SetObjectGuid(monitor.GetValue());
            m->SetObjectName(rd.Text("monitorName"));
            comp = std::move(m);
        } else if (tag == "DeviceGroup") {
            auto g = std::make_unique<CCompDeviceGroup>();
            rd.Common(*g);
            g->SetRect(rd.Rect());
            g->SetFillColor(rd.Color("fill", g->GetFillColor()));
            comp = std::move(g);
        } else if (tag == "Label") {
            auto l = std::make_unique<CCompLabel>();
            rd.Common(*l);
            l->SetRect(rd.Rect());
            l->SetOwnerName(rd.Text("owner"));
            // Value types may be negative, so the range takes in both signs of an int.
            l->SetValueType(static_cast<int>(rd.IntIn("valueType", 0, -0x7FFFFFFF, 0x7FFFFFFF)));
            l->SetAlias(rd.Text("alias"));
            l->SetAlarm(rd.Int("alarm", 0) != 0);
            l->SetFont(rd.Text("font"));
            l->SetFillColor(rd.Color("fill", l->GetFillColor()));
            std::vector<std::string> lines;
            // Sets the child search back to the start, so that every Line is found in order.
            x.ResetChildPos();
            while (x.FindChildElem("Line"))
                lines.push_back(x.GetChildData());
            l->SetTexts(std::move(lines));
            comp = std::move(l);
        } else if (tag == "HyperlinkNote") {
            auto t = std::make_unique<CCompRichTextHyperlink>();
            rd.Common(*t);
            t->SetRect(rd.Rect());
            // Colours, frame and link are read by the helper; the id, state and box come from the
            // same calls as for the other components.
            ReadHyperlinkNote(x, rd, *t);
            comp = std::move(t);
        } else if (tag == "RichText") {
            auto t = std::make_unique<CCompRichText>();
            rd.Common(*t);
            t->SetRect(rd.Rect());
            t->SetFillColor(rd.Color("fill", t->GetFillColor()));
            t->SetFrameColor(rd.Color("frame", t->GetFrameColor()));
            // The range is checked by hand with its own message; a value outside 0 to 100 refuses
            // the page.
            const long long width = rd.Int("frameWidth", t->GetFrameWidth());
            if (width < 0 || width > 100)
                rd.Fail("<RichText> has an out-of-range frame width.");
            t->SetFrameWidth(static_cast<int>(width));
            t->SetRichText(x.GetData());
            comp = std::move(t);
        } else if (tag == "PathLink") {
            auto l = std::make_unique<CPathLinkBezier>();
            rd.Common(*l);
            QVGuid2 path;
            // A path link without a readable path id could not be tied to its path, so it refuses
            // the page.
            if (!path.FromStringHex(rd.Text("path")))
                rd.Fail("a <PathLink> has a bad path id \"" + rd.Text("path") + "\".");
            l->SetPathId(path.GetValue());
            l->SetBranch(static_cast<int>(rd.IntIn("branch", 0, 0, 65535)));
            l->SetPathType(static_cast<int>(rd.IntIn("type", 0, 0, 255)));
            l->SetSource(rd.Text("src"));
            l->SetDestination(rd.Text("dest"));
            // Keeps the field from being empty: a page without the attribute reads as "reached".
            l->SetEnd(rd.Text("end").empty() ? std::string("reached") : rd.Text("end"));
            l->SetReason(rd.Text("reason"));
            l->SetColor(rd.Color("color", l->GetColor()));
            l->SetWidth(static_cast<int>(rd.IntIn("width", 3, 0, kMaxLinkWidth)));
            l->SetTexts(rd.Text("text1"), rd.Text("text2"));
            std::vector<PathHopData> hops;
            x.ResetChildPos();
            // Optional hop fields missing from the page become empty strings, which the writer
            // leaves out again.
            while (x.FindChildElem("Hop")) {
                PathHopData h;
                h.device = x.GetChildAttrib("device");
                h.inInterface = x.GetChildAttrib("in");
                h.inIp = x.GetChildAttrib("inIp");
                h.outInterface = x.GetChildAttrib("out");
                h.outIp = x.GetChildAttrib("outIp");
                h.nextHop = x.GetChildAttrib("nextHop");
                h.route = x.GetChildAttrib("route");
                if (h.device.empty())
                    rd.Fail("a <PathLink> has a <Hop> without its device.");
                hops.push_back(std::move(h));
            }
            l->SetHops(std::move(hops));
            comp = std::move(l);
        } else if (tag == "Path") {
            auto p = std::make_unique<CCompPathlet>();
            rd.Common(*p);
            p->SetRect(rd.Rect());
            p->SetSource(rd.Text("src"));
            p->SetDestination(rd.Text("dest"));
            // The object is optional, but an id that is present has to be readable. The name is
            // read only along with it.
            if (!rd.Text("object").empty()) {
                QVGuid2 object;
                if (!object.FromStringHex(rd.Text("object")))
                    rd.Fail("a <Path> has a bad object id \"" + rd.Text("object") + "\".");
                p->SetObjectGuid(object.GetValue());
                p->SetObjectName(rd.Text("objectName"));
            }
            std::vector<std::string> lines;
            x.ResetChildPos();
            while (x.FindChildElem("Line"))
                lines.push_back(x.GetChildData());
            p->SetLines(std::move(lines));
            comp = std::move(p);
        } else if (tag == "Text") {
            const long long tt = rd.Int("type", kTypeText);
            // Only the two types the writer uses are accepted, and this is settled before the cast
            // to 16 bits.
            if (tt != kTypeText && tt != kTypeMapNote) {
                rd.Fail("<Text> has an unknown type.");
                break;
            }
            auto t = std::make_unique<CCompText>(static_cast<std::uint16_t>(tt));
            rd.Common(*t);
            t->SetRect(rd.Rect());
            t->SetTextColor(rd.Color("color", Qt::black));
            // Clamped, not refused: 7 becomes 2 and -1 becomes 0. Text that is not a number is
            // still a fault.
            t->SetAlignment(static_cast<int>(std::clamp(rd.Int("align", 0), 0LL, 2LL)));
            t->SetFont(rd.Text("font"));
            // The default is the fill the text got from its type at construction, which matches
            // what the writer leaves out.
            t->SetFillColor(rd.Color("fill", t->GetFillColor()));
            t->SetText(x.GetData());
            comp = std::move(t);
        }
        // The only place where components enter the map, so one with a fault in any field never
        // does. The map takes over ownership.
        if (rd.Ok() && comp)
            map.AddComponent(std::move(comp));
    }
    // Components read before the fault are already in the map, so they are deleted and no
    // half-read page remains. The settings of the root stay as they were set.
    if (!rd.Ok()) {
        map.DeleteAllComponent();
        return SetQVErrorFalse(rd.Error());
    }
    return true;
}

// Tests the size before loading, so a page over the limit never takes up memory; one of exactly
// the limit is read.
bool MapPageXml::ReadFile(const fs::path& file, CNetMap& map, bool headOnly) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    const std::uint64_t limit = MapLimits::FromSettings().maxPageBytes;
    // file_size returns the largest possible number on failure, so ec is tested first. A missing
    // file then goes on to the read below and is reported as not opened instead of too large.
    if (!ec && size > limit)
        return SetQVErrorFalse("The map file \"" + file.string() + "\" cannot be read: it is larger than " +
                               std::to_string(limit / MapLimits::kMiB) + " MB.");
    std::string xml;
    if (!ReadWholeFile(file, xml))
        return SetQVErrorFalse("The map file \"" + file.string() + "\" cannot be opened.");
    return Read(xml, map, headOnly, file.string());
}

} // namespace canvas
