#pragma once

#include <QIcon>
#include <memory>

namespace platform {
class Sound;
}

// The six shared sounds, each loaded by file name at its first use and kept
// (a sound that failed to load stays absent), and the three pictures, each
// with its 1x, 2x and 3x files, loaded at first use and tried again while
// absent. User-interface thread only.
std::shared_ptr<platform::Sound> Bip();
std::shared_ptr<platform::Sound> Bop();
std::shared_ptr<platform::Sound> Tic();
std::shared_ptr<platform::Sound> Msg();
std::shared_ptr<platform::Sound> Whit();
std::shared_ptr<platform::Sound> Zoum();

// Null icon when the files could not be read.
QIcon IconApp_128();
QIcon Brenlow_Logo_Lm();
QIcon Brenlow_Logo_Dm();

namespace sharedresources {
// Tests only: forget every loaded sound and picture.
void resetForTests();
} // namespace sharedresources
