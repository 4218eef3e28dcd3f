// One registered device type.
#include "corelib/QVDeviceTypeRegister.h"

// Takes the texts and the action set by value and moves them into the members, so no second copy
// of the caller's data is made.
QVDeviceTypeRegister::QVDeviceTypeRegister(int type, int mainType, std::string name, std::string displayName,
                                           int symbolId, int index, std::set<int> actions, bool visible,
                                           bool cisco)
    : m_type(type), m_main(mainType), m_name(std::move(name)), m_display(std::move(displayName)),
      m_symbol(symbolId), m_index(index), m_actions(std::move(actions)), m_visible(visible), m_cisco(cisco) {}
