#pragma once

namespace core {

// Keeps secrets out of core files and new files private: no core dumps for this process (and on
// Linux and Android no ptrace attach by other processes of the same user), and a umask of 077.
// The desktop window and the phone both start with it.
void harden_process();

} // namespace core
