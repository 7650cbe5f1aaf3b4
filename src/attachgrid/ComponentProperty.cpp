/*
 * Parses a component property from slash-separated text: name, type letter, controller letter,
 * value, minimum, maximum and optional small and big steps. setValue keeps later values within
 * that range. fromList restores only the value, so readProperty must have set the type and range
 * first, while toList writes all fields.
 */
#include "attachgrid/ComponentProperty.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"

namespace {

const char* const NoInitialValuePrefix = "$!$";

bool isOneOf(const std::string& field, const char* letters)
{
    // The last test matters: strchr finds the string's terminator, so a field holding a NUL would
    // otherwise pass.
    return field.size() == 1 && std::strchr(letters, field[0]) != nullptr && field[0] != '\0';
}

// The text as atoi reads it, without its undefined overflow: clamped to 32 bits.
int64_t toInt(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll saturates at the 64-bit limits on overflow, and the clamp then cuts that to the
    // 32-bit range, so "99999999999" reads as INT32_MAX.
    return value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : value);
}

} // namespace

bool ComponentProperty::readProperty(const std::string& text)
{
    // Set before any check, so a failed parse still leaves the fields read so far and a value
    // marked as initial.
    mHasInitialValue = true;
    std::vector<std::string> fields;
    tokenize(text, "/", fields);
    if (fields.size() < 3) {
        ErrorLog::error("PropertySlot::readProperty(%s): Not enough entries in property string.\n", text.c_str());
        return false;
    }
    mName = fields[0];
    if (!isOneOf(fields[1], "fibsn")) {
        ErrorLog::error("PropertySlot::readProperty(%s): Invalid datatype in property.\n", text.c_str());
        return false;
    }
    mDatatype = PropertyType(fields[1][0]);
    if (!isOneOf(fields[2], "anrstgco")) {
        ErrorLog::error("PropertySlot::readProperty(%s): Invalid controller type in property.\n", text.c_str());
        return false;
    }
    mController = fields[2][0];
    // Controllers n and r need only three fields: no value, range or steps are read.
    if (mController == 'n' || mController == 'r')
        return true;
    if (fields.size() < 4) {
        ErrorLog::warning("PropertySlot::readProperty(%s): Not enough entries in writable property.\n", text.c_str());
        return false;
    }
    mValue = fields[3];
    // A value starting with the prefix means no initial value; the prefix is stripped and the rest
    // kept.
    if (mValue.starts_with(NoInitialValuePrefix)) {
        mHasInitialValue = false;
        mValue.erase(0, std::strlen(NoInitialValuePrefix));
    }
    if (!mDatatype.isNumeric())
        return true;
    if (fields.size() < 6) {
        ErrorLog::error("PropertySlot::readProperty(%s): Not enough entries in property string.\n", text.c_str());
        return false;
    }
    mMin = fields[4];
    mMax = fields[5];
    const double span = std::atof(mMax.c_str()) - std::atof(mMin.c_str());
    // Default steps: a range wider than 10 gets 1.0 and 5.0, a narrower non-float range 1.0 and
    // 1.0, a narrow float range 0.1 and 1.0; for example, f from 0 to 2 gives 0.1 and 1.0.
    if (span > 10 || mDatatype.letter() != 'f') {
        mSmallStep = "1.0";
        mBigStep = span > 10 ? "5.0" : "1.0";
    } else {
        mSmallStep = "0.1";
        mBigStep = "1.0";
    }
    if (fields.size() > 6)
        mSmallStep = fields[6];
    if (fields.size() > 7)
        mBigStep = fields[7];
    return true;
}

bool ComponentProperty::setValue(const std::string& text, bool clamp)
{
    const char type = mDatatype.letter();
    // Only float and integer types are range-checked; any other type stores the text as given.
    if (type == 'f' || type == 'i') {
        // Floats compare in single precision, integers as atoi reads them.
        const bool below = type == 'f' ? static_cast<float>(std::atof(text.c_str())) <
                                             static_cast<float>(std::atof(mMin.c_str()))
                                       : toInt(text) < toInt(mMin);
        const bool above = type == 'f' ? static_cast<float>(std::atof(text.c_str())) >
                                             static_cast<float>(std::atof(mMax.c_str()))
                                       : toInt(text) > toInt(mMax);
        // Example: integer range 0 to 10 and text "15": it is above, so clamping stores "10",
        // while no clamping returns false and keeps the old value.
        if (below || above) {
            if (!clamp)
                return false;
            mValue = below ? mMin : mMax;
            return true;
        }
    }
    mValue = text;
    return true;
}

std::string ComponentProperty::getDescription() const
{
    const xargHelper<std::string> name("name", mName);
    const xargHelper<std::string> value("value", mValue);
    return XMsg(mDatatype.letter() == 's' ? "PROP_DESC_STR" : "PROP_DESC_NUM", name, value).str();
}

void ComponentProperty::fromList(const Zumbrelo::List& record)
{
    std::string value;
    record.getString("initialValue", value);
    // Clamping on load pulls a stored value that left the range back to the nearer bound.
    setValue(value, true);
}

Zumbrelo::List ComponentProperty::toList() const
{
    Zumbrelo::List record;
    record.addString("name", mName.c_str());
    record.addChar("type", mDatatype.letter());
    record.addChar("controller", mController);
    record.addString("initialValue", mValue.c_str());
    // noInit is the inverse flag: 1 when the value carried the no-initial-value prefix.
    record.addInt("noInit", mHasInitialValue ? 0 : 1);
    Zumbrelo::List range;
    range.addValue(mMin.c_str());
    range.addValue(mMax.c_str());
    record.addList("range", range);
    return record;
}
