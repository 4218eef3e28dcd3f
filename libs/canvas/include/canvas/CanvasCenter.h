// The drawing library's reach into the GUI: the texts that a map shows for
// devices come from the mediator the GUI hands over while the main frame is
// created; without one, the default texts are empty.
#pragma once

#include <string>

class CanvasModuleMediator {
public:
    virtual ~CanvasModuleMediator() = default;
    virtual std::string JoinTexts(const std::string& first, const std::string& second) { return {}; }
    virtual std::string GetDeviceLabel(const std::string& hostName) { return {}; }
};

class CanvasCenter {
public:
    // The mediator is not owned; it lives until the process ends.
    static void SetCanvasModuleMediator(CanvasModuleMediator* mediator) { Slot() = mediator; }
    static CanvasModuleMediator* GetCanvasModuleMediator() { return Slot(); }

private:
    static CanvasModuleMediator*& Slot() {
        static CanvasModuleMediator* mediator = nullptr;
        return mediator;
    }
};
