// The generated C++ source: the resources as byte arrays and the table that lists them.
#pragma once

#include "tools/rc/binary.h"

#include <string>
#include <vector>

namespace rc {

// text as it may stand in a // comment line of the source: a newline or a carriage return
// would end the comment and a backslash at the end of the line would carry it on to the
// next, so control characters are written \xNN and a backslash \\.
std::string CommentText(const std::string& text);

// A translation unit defining ResourceTable() (platform/kernel/resource_table.h) over resources.
std::string GenerateSource(const std::vector<BinaryResource>& resources, const std::string& script);

} // namespace rc
