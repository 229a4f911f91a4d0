#pragma once

#include <QIcon>

namespace qs {

// The program's icon with its 16, 32, 48 and 256 pixel images.
QIcon programIcon();

} // namespace qs
