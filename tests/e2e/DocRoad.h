// What the documentation roads read back of what the program wrote: zip
// archives (the text document is one), CSV files, the document's XML, and
// the right click on empty map space that opens the map's own menu.
#pragma once

#include "maps/CTopologyView.h"
#include "testsupport/GuiTest.h"

#include <QTest>

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace docroad {

namespace fs = std::filesystem;
using Row = std::vector<std::string>;

// Entry name -> content of a zip archive; empty when it cannot be read.
inline std::map<std::string, std::string> ZipEntries(const fs::path& archive) {
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    EXPECT_NE(zip, nullptr) << archive << " is a zip archive";
    if (!zip)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!name || !f)
            continue;
        std::string data;
        char buf[65536];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            data.append(buf, static_cast<std::size_t>(n));
        zip_fclose(f);
        entries[name] = data;
    }
    zip_close(zip);
    return entries;
}

inline std::string ZipEntry(const fs::path& archive, const std::string& name) {
    const auto entries = ZipEntries(archive);
    const auto it = entries.find(name);
    return it == entries.end() ? std::string() : it->second;
}

// A CSV file's rows: lines end with CR LF, quoted cells may hold commas,
// line breaks and doubled quotes.
inline std::vector<Row> ReadCsv(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Row> rows;
    Row row(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                row.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                row.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.push_back(row);
            row.assign(1, "");
            ++i;
        } else {
            row.back() += c;
        }
    }
    EXPECT_FALSE(quoted) << path << ": a quote is left open";
    return rows;
}

inline std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Text as the document's XML holds it (QXmlStreamWriter's escapes).
inline std::string Xml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A right click on the first empty spot of the page (at 100 %), which opens
// the blank map's menu; false when the page has none in view.
inline bool RightClickEmptySpace(CTopologyView& page, const QSize& size) {
    QPoint at(-1, -1);
    page.OnSetZoom(1.0);
    for (int y = 20; y < size.height() && at.x() < 0; y += 40)
        for (int x = 20; x < size.width() && at.x() < 0; x += 40) {
            page.ScrollToPosition(CPoint(std::max(0, x - 300), std::max(0, y - 200)));
            const QPoint client = page.GetViewport().MapToWindow(QPoint(x, y));
            if (!page.HitTest(CPoint(client.x(), client.y())))
                at = client;
        }
    if (at.x() < 0)
        return false;
    QTest::mousePress(page.GetPaintWidget(), Qt::RightButton, {}, at);
    QTest::mouseRelease(page.GetPaintWidget(), Qt::RightButton, {}, at);
    testsupport::PumpEvents(10);
    return true;
}

} // namespace docroad
