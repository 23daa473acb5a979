// The numbers of the resources every Windows program carries (packaging/windows/program.rc.in).
// Plain defines: the resource compiler reads this file too.
#pragma once

#define STALVO_PROGRAM_ICON 1
