#pragma once

#include <QString>

namespace platform {

// The folder of the files shipped beside the program ("resources" next to
// the executable), never looked up through the working directory.
QString resourcesDir();
// The full path of one shipped file.
QString resourcePath(const QString &fileName);

} // namespace platform
