// Picker controls of the command bars: a popup whose bar holds choices
// (colours of a palette, line widths, dash or arrow styles). Choosing one
// makes it the popup's value and tells the frame through the execute
// notification (WM_NOTIFY, code 100) from the choice's own command, with
// the popup control in the notification, so that the handler reads the
// value from it. A colour popup is a split button: its button part sends
// its own command with the colour it shows.
#pragma once

#include "xtp/CommandBars.h"

#include <QString>

#include <vector>

// The execute notification of a control: the header and the control.
struct NMXTPCONTROL {
    NMHDR hdr;
    CXTPControl* pControl = nullptr;
};

class CXTPControlPicker : public CXTPControl {
public:
    static constexpr UINT kExecuteNotification = 100;
    struct Choice {
        UINT command; // the command whose notification the choice sends
        QString caption;
        long value; // a colour (0x00BBGGRR), a width or a style number
        bool isColour = false;
    };
    // A colour popup shows its value as a bar under its icon.
    CXTPControlPicker(CXTPCommandBars* bars, UINT id, XTPControlType type, bool colour);
    void SetChoices(const std::vector<Choice>& choices);
    const std::vector<Choice>& GetChoices() const { return choices_; }
    void SetValue(long value);
    long GetValue() const { return value_; }
    // A colour picker's value as a colour.
    void SetColor(COLORREF color) { SetValue(static_cast<long>(color)); }
    COLORREF GetColor() const { return static_cast<COLORREF>(value_); }
    // Takes the choice as the user's: its value becomes the popup's, and
    // the frame hears of it.
    void Choose(size_t index);
    // Binds the control to its ribbon button (made by the group).
    void AttachPopup();

private:
    void ShowValue();
    std::vector<Choice> choices_;
    long value_ = 0;
    bool colour_;
};

// The palette of the colour pickers, each colour with its name.
const std::vector<std::pair<COLORREF, const char*>>& PickerPalette();
