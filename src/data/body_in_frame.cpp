/*
 * Holds one number from the INI file for the whole process; it is 0 until readBodyInFrame() has
 * run.
 */
#include "data/body_in_frame.h"

#include "data/ini_file.h"
#include "data/settings.h"

namespace corvalle {
namespace {

int value = 0;

} // namespace

void readBodyInFrame()
{
    value = IniFile(corvalIniPath())
                .intValue(QStringLiteral("Settings"), QStringLiteral("BodyInFrame"), 0);
}

int bodyInFrame()
{
    return value;
}

} // namespace corvalle
