// The device symbols: one picture per device type, painted as simple vector
// shapes so that they stay sharp at every zoom.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace canvas {

class CSymbol {
public:
    enum class Shape {
        Router,
        Switch,
        L3Switch,
        Firewall,
        EndSystem,
        Lan,
        Cloud,
        Port,
        LoadBalancer,
        Generic
    };
    CSymbol(int id, std::string name, Shape shape, QColor color)
        : m_id(id), m_name(std::move(name)), m_shape(shape), m_color(color) {}
    int GetID() const { return m_id; }
    const std::string& GetName() const { return m_name; }
    Shape GetShape() const { return m_shape; }
    QColor GetColor() const { return m_color; }
    // Paints the symbol to fill box (in the painter's current coordinates).
    void Draw(QPainter& painter, const QRectF& box) const;
    // The symbol painted once into a square image of that many pixels; maps
    // blit it instead of painting every symbol's shapes again.
    const QImage& Picture(int pixels) const;
    // Forgets the painted pictures; the next Picture paints afresh.
    void DropPictures() const { m_pictures.clear(); }

private:
    int m_id;
    std::string m_name;
    Shape m_shape;
    QColor m_color;
    mutable std::map<int, QImage> m_pictures; // by size; used on the GUI thread only
};

class CSymbolManager {
public:
    static CSymbolManager& Instance();
    // The symbol of an id (a device type), or, with a name, the symbol of that
    // name; null when neither is known.
    const CSymbol* FindASymbol(int symbolId, const char* name = nullptr) const;
    // Never null: unknown ids get the generic symbol.
    const CSymbol& GetSymbolOrDefault(int symbolId) const;

    // Repaints the symbol of that name from now on; false when no symbol
    // has the name.
    bool Refresh(const char* name);
    // Lets go of every painted picture; the symbols themselves stay.
    bool CleanupData();
    // Fills in every built-in symbol that is missing (symbols already there
    // stay where they are, so pointers to them remain good); true when the
    // library holds symbols.
    bool Load();
    // The sub-type name of the device type that draws with that symbol;
    // empty when no device type does.
    std::string GetTypeNameBySymbolID(int symbolId) const;
    // A picture of one device that stands in for its type's symbol (its
    // vendor-and-model icon), square at that many pixels; null when the
    // device has none. The program installs the source.
    using DeviceImageSource = std::function<const QImage*(const std::string& deviceName, int pixels)>;
    void SetDeviceImageSource(DeviceImageSource source) { m_deviceImages = std::move(source); }
    const QImage* DeviceImage(const std::string& deviceName, int pixels) const {
        return m_deviceImages ? m_deviceImages(deviceName, pixels) : nullptr;
    }
    // Every symbol of the library, by id.
    std::vector<const CSymbol*> GetSymbols() const {
        std::vector<const CSymbol*> all;
        for (const auto& [id, symbol] : m_symbols)
            all.push_back(symbol.get());
        return all;
    }

private:
    CSymbolManager();
    std::map<int, std::unique_ptr<CSymbol>> m_symbols;
    std::unique_ptr<CSymbol> m_generic;
    DeviceImageSource m_deviceImages;
};

} // namespace canvas
