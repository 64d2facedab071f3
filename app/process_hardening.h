#pragma once

namespace app {

// Keeps secrets out of core files and new files private: no core dumps for this process (and on
// Linux no ptrace attach by other processes of the same user), and a umask of 077.
void harden_process();

} // namespace app
