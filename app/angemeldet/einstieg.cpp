#include "root_screen.h"

#include "shell/shell.h"

namespace quorvel {

QWidget *angemeldeteAnsicht()
{
    return new Shell;
}

} // namespace quorvel

// What the program's app library calls once it has loaded this part (nachladen.cpp).
extern "C" Q_DECL_EXPORT QWidget *quorvel_angemeldeteAnsicht()
{
    return quorvel::angemeldeteAnsicht();
}
