// Run-parameter values: the base behaviour that object values build on, the
// four scalar values, their XML form and the named value holder.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "taskcore/QVPESRunParamTypeData.h"

#include "taskcore/QVPyPGlobalSet.h"

#include "corelib/CMarkup.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

// Holds typed run-parameter values, compares them and moves them between memory, XML and Python
// objects. On loading, the named holder reads its name and target flag and steps into the data
// element; the factory there reads a type number, creates a value of that type and lets it read
// its own content. Saving mirrors this, with the base class writing the type number ahead of the
// content because the reader picks the class by it. Compare yields a signed difference, while
// OrdersBefore yields the strict order behind the holder's less-than.
template class DynCreateClassFactory<QVPESRunParamTypeDataBase>;

namespace {

// Taskcore's scalar prototypes are registered while the library loads, before
// any value is read back from XML.
struct RegisterScalarPrototypes {
    // Runs during static initialisation through the global object below, so the factory's
    // Instance() has to work before main starts. A scalar type left out here cannot be created by
    // its number unless other code registers it.
    RegisterScalarPrototypes() {
        auto* factory = DynCreateClassFactory<QVPESRunParamTypeDataBase>::Instance();
        factory->Add(new QVPESRunParamTypeDataString);
        factory->Add(new QVPESRunParamTypeDataInt);
        factory->Add(new QVPESRunParamTypeDataFloat4Double);
        factory->Add(new QVPESRunParamTypeDataBool);
    }
} g_registerScalarPrototypes;

// Leaves text untouched when there is no value element, so callers can tell a missing element from
// an empty one: the latter returns true with empty text.
bool ReadValueElement(CMarkup& xml, std::string& text) {
    if (!xml.FindElem("value")) {
        return false;
    }
    text = xml.GetData();
    return true;
}

std::string FormatDouble(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// An integer text as atoi reads it (leading blanks, a sign, digits, anything
// after ignored, 0 without digits); false when the number is out of range.
bool ParseInt(const std::string& text, int& value) {
    // strtoll sets errno only on failure and never resets it, so an ERANGE left by an earlier call
    // would otherwise reject a good number.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    // ERANGE covers texts too long even for long long; the two comparisons catch those that fit
    // there but not in an int. For example 2147483647 passes and 2147483648 is refused.
    if (errno == ERANGE || parsed < std::numeric_limits<int>::min() ||
        parsed > std::numeric_limits<int>::max()) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// Reduces a comparison result of unspecified size to -1, 0 or 1.
int SignOf(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

// Succeeds without reading, so a type with no content of its own needs no override.
bool QVPESRunParamTypeDataBase::LoadXML(CMarkup& xml) {
    return true;
}

bool QVPESRunParamTypeDataBase::SaveXML(CMarkup& xml) {
    return xml.AddElem("type", GetType()) && xml.AddElem("paramtype", static_cast<int>(GetParamType()));
}

// Correct only while Compare is itself a consistent order. A type whose Compare treats near values
// as equal must override this, as the double value does.
bool QVPESRunParamTypeDataBase::OrdersBefore(const QVPESRunParamTypeDataBase* other) const {
    return Compare(other) < 0;
}

// By default a value has no sub-values: the result is false and the vector stays as it was.
bool QVPESRunParamTypeDataBase::GetSubs(enumQVPESParamType, std::vector<QVPESRunParamTypeDataBase*>&) {
    return false;
}

// The fallback for a null or a value of another type. Null sorts before any value, and different
// types are ordered by the difference of their type numbers, so two values of the same type come
// out as 0 unless the class compares its content.
int QVPESRunParamTypeDataBase::Compare(const QVPESRunParamTypeDataBase* other) const {
    if (other == nullptr) {
        return 1;
    }
    return GetType() - other->GetType();
}

std::string QVPESRunParamTypeDataBase::GetShowName() const {
    return "--";
}

// Null means either that the global set or its manager does not exist yet, or that the manager
// gave no type, so callers have to check the result.
const QVPESRunParamType* QVPESRunParamTypeDataBase::GetParamTypeObj() const {
    QVPyPGlobalSet* set = QVPyPGlobalSet::Instance();
    if (set == nullptr || set->GetQVPESRunParamTypeManager() == nullptr) {
        return nullptr;
    }
    return set->GetQVPESRunParamTypeManager()->GetType(GetParamType());
}

// The caller owns the returned value and ends its use with Release. Null covers a missing or
// unreadable type number, a number without a registered class, and content the class refuses.
QVPESRunParamTypeDataBase* QVPESRunParamTypeDataBaseFactory::LoadFromXml(CMarkup& xml) {
    if (!xml.FindElem("type")) {
        return nullptr;
    }
    const std::string text = xml.GetData();
    int id = 0;
    // from_chars accepts no leading blanks and stops at the first non-digit, so "12x" gives 12
    // while " 12" fails.
    auto parsed = std::from_chars(text.data(), text.data() + text.size(), id);
    if (parsed.ec != std::errc() || text.empty()) {
        return nullptr;
    }
    QVPESRunParamTypeDataBase* value =
        DynCreateClassFactory<QVPESRunParamTypeDataBase>::Instance()->CreateClass(id);
    if (value == nullptr) {
        return nullptr;
    }
    if (!value->LoadXML(xml)) {
        // The half-loaded value has not reached any owner yet, so it has to be released here.
        value->Release();
        return nullptr;
    }
    return value;
}

// --- scalar values ---------------------------------------------------------

#define TASKCORE_SCALAR_COPYTO(Class)                                                                        \
    bool Class::CopyTo(QVPESRunParamTypeDataBase* other) {                                                   \
        if (other == nullptr || other->GetType() != GetType()) {                                             \
            return false;                                                                                    \
        }                                                                                                    \
        static_cast<Class*>(other)->m_value = m_value;                                                       \
        return true;                                                                                         \
    }

// Each expansion checks the type number before the cast, since the cast itself verifies nothing. A
// null or a value of another type is refused and left unchanged.
TASKCORE_SCALAR_COPYTO(QVPESRunParamTypeDataString)
TASKCORE_SCALAR_COPYTO(QVPESRunParamTypeDataInt)
TASKCORE_SCALAR_COPYTO(QVPESRunParamTypeDataFloat4Double)
TASKCORE_SCALAR_COPYTO(QVPESRunParamTypeDataBool)
#undef TASKCORE_SCALAR_COPYTO

bool QVPESRunParamTypeDataString::LoadXML(CMarkup& xml) {
    std::string text;
    if (!ReadValueElement(xml, text)) {
        return false;
    }
    m_value = text;
    return true;
}

bool QVPESRunParamTypeDataString::SaveXML(CMarkup& xml) {
    return QVPESRunParamTypeDataBase::SaveXML(xml) && xml.AddElem("value", m_value);
}

bool QVPESRunParamTypeDataString::GetPyObj(PyObject*& obj) {
    // Bytes that are not UTF-8 still arrive, with replacement characters.
    obj = PyUnicode_DecodeUTF8(m_value.data(), static_cast<Py_ssize_t>(m_value.size()), "replace");
    return obj != nullptr;
}

int QVPESRunParamTypeDataString::Compare(const QVPESRunParamTypeDataBase* other) const {
    if (other == nullptr || other->GetType() != GetType()) {
        return QVPESRunParamTypeDataBase::Compare(other);
    }
    // Bytewise order, independent of locale. string::compare may return a number of any size, so
    // only its sign is passed on.
    return SignOf(m_value.compare(static_cast<const QVPESRunParamTypeDataString*>(other)->m_value));
}

bool QVPESRunParamTypeDataInt::LoadXML(CMarkup& xml) {
    std::string text;
    if (!ReadValueElement(xml, text)) {
        return false;
    }
    // Parsed into a local first, so an out-of-range text leaves the old value in place. Text
    // without digits loads as 0.
    int value = 0;
    if (!ParseInt(text, value)) {
        return false;
    }
    m_value = value;
    return true;
}

bool QVPESRunParamTypeDataInt::SaveXML(CMarkup& xml) {
    return QVPESRunParamTypeDataBase::SaveXML(xml) && xml.AddElem("value", m_value);
}

bool QVPESRunParamTypeDataInt::GetPyObj(PyObject*& obj) {
    obj = PyLong_FromLong(m_value);
    return obj != nullptr;
}

int QVPESRunParamTypeDataInt::Compare(const QVPESRunParamTypeDataBase* other) const {
    if (other == nullptr || other->GetType() != GetType()) {
        return QVPESRunParamTypeDataBase::Compare(other);
    }
    // Compared without subtraction so that extreme values cannot overflow.
    const int theirs = static_cast<const QVPESRunParamTypeDataInt*>(other)->m_value;
    return m_value < theirs ? -1 : (m_value > theirs ? 1 : 0);
}

bool QVPESRunParamTypeDataFloat4Double::LoadXML(CMarkup& xml) {
    std::string text;
    if (!ReadValueElement(xml, text)) {
        return false;
    }
    // Not-a-number and infinities are refused: they have no place in the
    // order of values that results are grouped by.
    const double value = std::strtod(text.c_str(), nullptr);
    // An overflowing text such as 1e999 becomes infinity in strtod and is refused here too. Text
    // that is no number at all gives 0 and is accepted.
    if (!std::isfinite(value)) {
        return false;
    }
    m_value = value;
    return true;
}

bool QVPESRunParamTypeDataFloat4Double::SaveXML(CMarkup& xml) {
    return QVPESRunParamTypeDataBase::SaveXML(xml) && xml.AddElem("value", FormatDouble(m_value));
}

bool QVPESRunParamTypeDataFloat4Double::GetPyObj(PyObject*& obj) {
    obj = PyFloat_FromDouble(m_value);
    return obj != nullptr;
}

int QVPESRunParamTypeDataFloat4Double::Compare(const QVPESRunParamTypeDataBase* other) const {
    if (other == nullptr || other->GetType() != GetType()) {
        return QVPESRunParamTypeDataBase::Compare(other);
    }
    // Truncated toward zero: values less than 1 apart compare as equal.
    // Not-a-number (which no reader lets in) equals itself and sorts first.
    const double mine = m_value;
    const double theirs = static_cast<const QVPESRunParamTypeDataFloat4Double*>(other)->m_value;
    if (std::isnan(mine) || std::isnan(theirs)) {
        return std::isnan(mine) == std::isnan(theirs) ? 0 : (std::isnan(mine) ? -1 : 1);
    }
    const double diff = mine - theirs;
    // Converting a double outside the int range is undefined, so the difference is clamped first.
    // The limits are symmetric, which keeps the result safe to negate.
    if (diff >= 2147483647.0) {
        return 2147483647;
    }
    if (diff <= -2147483647.0) {
        return -2147483647;
    }
    // The cast drops the fraction: 5.7 against 3.0 gives 2, and 3.0 against 3.6 gives 0.
    return static_cast<int>(diff);
}

bool QVPESRunParamTypeDataFloat4Double::OrdersBefore(const QVPESRunParamTypeDataBase* other) const {
    // Compare handles null and other types through the base class, without truncation, so that
    // part is already a proper order.
    if (other == nullptr || other->GetType() != GetType()) {
        return Compare(other) < 0;
    }
    // Exact, unlike Compare: 0 and 0.6, 0.6 and 1.2 compare as equal there but
    // 0 and 1.2 not, which is no order a map can be keyed by.
    const double mine = m_value;
    const double theirs = static_cast<const QVPESRunParamTypeDataFloat4Double*>(other)->m_value;
    if (std::isnan(mine) || std::isnan(theirs)) {
        // Not-a-number comes before every number and never before itself, which keeps the order
        // strict.
        return std::isnan(mine) && !std::isnan(theirs);
    }
    return mine < theirs;
}

std::string QVPESRunParamTypeDataFloat4Double::GetShowName() const {
    return FormatDouble(m_value);
}

bool QVPESRunParamTypeDataBool::LoadXML(CMarkup& xml) {
    std::string text;
    if (!ReadValueElement(xml, text)) {
        return false;
    }
    // Any non-zero number is true, however large.
    m_value = std::strtoll(text.c_str(), nullptr, 10) != 0;
    return true;
}

bool QVPESRunParamTypeDataBool::SaveXML(CMarkup& xml) {
    return QVPESRunParamTypeDataBase::SaveXML(xml) && xml.AddElem("value", m_value ? 1 : 0);
}

bool QVPESRunParamTypeDataBool::GetPyObj(PyObject*& obj) {
    obj = PyLong_FromLong(m_value ? 1 : 0);
    return obj != nullptr;
}

int QVPESRunParamTypeDataBool::Compare(const QVPESRunParamTypeDataBase* other) const {
    if (other == nullptr || other->GetType() != GetType()) {
        return QVPESRunParamTypeDataBase::Compare(other);
    }
    // Gives -1, 0 or 1, with false before true.
    return static_cast<int>(m_value) -
           static_cast<int>(static_cast<const QVPESRunParamTypeDataBool*>(other)->m_value);
}

// --- named values ----------------------------------------------------------

QVPESRunParamData::QVPESRunParamData(const std::string& name, bool isTarget)
    : m_name(name), m_target(isTarget) {}

// Clones the value, so the two holders never share one object and either can be destroyed first.
QVPESRunParamData::QVPESRunParamData(const QVPESRunParamData& other)
    : m_name(other.m_name), m_target(other.m_target) {
    if (other.m_value != nullptr) {
        m_value = other.m_value->Clone();
    }
}

QVPESRunParamData& QVPESRunParamData::operator=(const QVPESRunParamData& other) {
    if (this == &other) {
        return *this;
    }
    // Cloned before anything is changed: two holders can refer to the same value through SetData,
    // and dropping ours first could free the one to be copied.
    QVPESRunParamTypeDataBase* copy = other.m_value ? other.m_value->Clone() : nullptr;
    m_name = other.m_name;
    m_target = other.m_target;
    DropValue();
    m_value = copy;
    // The clone belongs to this holder, even if the value it replaced was only borrowed.
    m_owner = true;
    return *this;
}

QVPESRunParamData::~QVPESRunParamData() {
    DropValue();
}

// Releases the value only if this holder owns it; a borrowed one is merely forgotten. The
// ownership flag is left alone, so callers that store a new value set it themselves.
void QVPESRunParamData::DropValue() {
    if (m_owner && m_value != nullptr) {
        m_value->Release();
    }
    m_value = nullptr;
}

// With owner true the holder takes over the caller's reference and releases it later; with false
// the value must outlive its use here.
void QVPESRunParamData::SetData(QVPESRunParamTypeDataBase* value, bool owner) {
    // Passing the pointer already held must not release it, as it would be stored again right
    // after. Such a call only changes the ownership.
    if (value != m_value) {
        DropValue();
    }
    m_value = value;
    m_owner = owner;
}

std::string QVPESRunParamData::GetDataName() const {
    return m_value ? m_value->GetShowName() : std::string();
}

// Orders by name, then non-targets before targets, then by value with a missing value first. The
// value step uses OrdersBefore so that holders can serve as map keys.
bool QVPESRunParamData::operator<(const QVPESRunParamData& other) const {
    if (m_name != other.m_name) {
        return m_name < other.m_name;
    }
    if (m_target != other.m_target) {
        return !m_target;
    }
    if (m_value == nullptr) {
        return other.m_value != nullptr;
    }
    return m_value->OrdersBefore(other.m_value);
}

// Uses Compare, not OrdersBefore, so with equal names and flags the doubles 0.2 and 0.9 are equal
// here although less-than puts one before the other.
bool QVPESRunParamData::operator==(const QVPESRunParamData& other) const {
    if (m_name != other.m_name || m_target != other.m_target) {
        return false;
    }
    if (m_value == nullptr || other.m_value == nullptr) {
        return m_value == nullptr && other.m_value == nullptr;
    }
    return m_value->Compare(other.m_value) == 0;
}

bool QVPESRunParamData::SaveToXml(CMarkup& xml) const {
    if (!xml.AddElem("name", m_name) || !xml.AddElem("is_target", m_target ? 1 : 0)) {
        return false;
    }
    // A holder without a value writes no data element, and the reader turns its absence back into
    // a null value.
    if (m_value == nullptr) {
        return true;
    }
    if (!xml.AddElem("data") || !xml.IntoElem()) {
        return false;
    }
    const bool saved = m_value->SaveXML(xml);
    // OutOfElem comes first in the condition so that the position returns to the parent even when
    // saving the value failed.
    return xml.OutOfElem() && saved;
}

// Nothing is assigned until all parts have been read, so a failed load leaves the holder as it
// was.
bool QVPESRunParamData::LoadFromXml(CMarkup& xml) {
    if (!xml.FindElem("name")) {
        return false;
    }
    const std::string name = xml.GetData();
    if (!xml.FindElem("is_target")) {
        return false;
    }
    const bool target = std::atoi(xml.GetData().c_str()) != 0;
    QVPESRunParamTypeDataBase* value = nullptr;
    if (xml.FindElem("data")) {
        if (!xml.IntoElem()) {
            return false;
        }
        value = QVPESRunParamTypeDataBaseFactory::LoadFromXml(xml);
        // Leaves the data element before looking at the value, so a refused value does not strand
        // the position inside it. If leaving fails, a loaded value has no owner yet and is
        // released.
        if (!xml.OutOfElem() || value == nullptr) {
            if (value != nullptr) {
                value->Release();
            }
            return false;
        }
    }
    m_name = name;
    m_target = target;
    // The factory hands over its reference, so the holder becomes the owner.
    SetData(value, true);
    return true;
}
