// A system dialog as a modal-hook answerer sees it: one text field and the
// OK and Cancel buttons (the file dialogs, the print dialog).
#pragma once

#include "win32/ModalHook.h"

#include <string>

namespace mfc_internal {

class OneFieldModal : public win32::RecordedModal {
public:
    OneFieldModal(std::string className, std::string caption, int fieldId, std::string text)
        : class_(std::move(className)), caption_(std::move(caption)), field_(fieldId),
          text_(std::move(text)) {}
    win32::ModalKind Kind() const override { return win32::ModalKind::Dialog; }
    std::string ClassName() const override { return class_; }
    std::string Caption() const override { return caption_; }
    std::string Text() const override { return text_; }
    std::vector<int> ControlIds() const override { return {field_, IDOK, IDCANCEL}; }
    std::string ItemText(int id) const override { return id == field_ ? text_ : ""; }
    bool SetItemText(int id, const std::string& text) override {
        if (id != field_)
            return false;
        text_ = text;
        return true;
    }
    bool Press(int id) override {
        if (id != IDOK && id != IDCANCEL)
            return false;
        End(id);
        return true;
    }
    const std::string& Field() const { return text_; }

private:
    std::string class_;
    std::string caption_;
    int field_;
    std::string text_;
};

} // namespace mfc_internal
