#pragma once

// The settings store: named string values for the current user under
// HKEY_CURRENT_USER\Software\<key name>, the key name taken from the application title
// (see Reg::KeyName). Every call opens the key, reads or writes one value and closes it
// again; nothing is cached, so another process's changes are seen by the next read.
//
// Reads fall back to the default: missing key, missing value, a value that is not a string
// (REG_SZ or REG_EXPAND_SZ), a key that cannot be opened with full access, or a text that
// does not decode. Writes report failure only through a false result. The one error raised
// is vcl::Exception when the application title gives an empty key name.

#include <cstdint>
#include <string>

namespace Reg {

std::string GetString(const std::string& name, const std::string& defaultValue);
bool SetString(const std::string& name, const std::string& value);

std::int32_t GetInt(const std::string& name, std::int32_t defaultValue);
bool SetInt(const std::string& name, std::int32_t value);

bool GetBool(const std::string& name, bool defaultValue);
bool SetBool(const std::string& name, bool value);

}  // namespace Reg
