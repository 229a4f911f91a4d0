#include "gui/common/ProgramIcon.h"

#include <QSize>
#include <QString>

// The images live in a static library, which the linker keeps only when named.
static void initIconResources() {
    Q_INIT_RESOURCE(quiresmith);
}

namespace qs {

QIcon programIcon() {
    initIconResources();
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QString(":/icons/quiresmith-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace qs
