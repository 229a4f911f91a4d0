#pragma once

#include <QString>

namespace qs {

// One constant names the single-instance lock, the temp work folder and the
// backup files of the bookmark stage.
inline const QString kAppGuid = QStringLiteral("4C7A20D5-61E9-4b2f-9D13-A85F0E6B27C4");

inline const QString kAppName = QStringLiteral("Quiresmith");
// Set once, in the top CMakeLists.txt.
inline const QString kAppVersion = QStringLiteral(QS_VERSION_TEXT);

// The window's executable, whose settings quiresmith-bind also reads.
inline const QString kWindowProgramName = QStringLiteral("quiresmith");

} // namespace qs
