#include "TestMain.h"

namespace jianjie::test {

void prepareTestEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
}

} // namespace jianjie::test
