#pragma once

#include <functional>
#include <string>

namespace rig {

/// Calls the trial with damaged copies of a sound file: bytes, numbers, words and lines changed,
/// dropped, doubled and moved. It stops at the first failure, which names its seed.
///
/// FUZZ_ROUNDS sets the number of copies and FUZZ_SEED the first seed; without them the pass is
/// short and always the same.
void for_each_mutation(const std::string& sound,
                       const std::function<void(const std::string& damaged)>& trial);

/// The same with scripts of random keys, among them the pieces of `phrases` between its '|'s.
void for_each_key_script(const std::string& phrases,
                         const std::function<void(const std::string& keys)>& trial);

}  // namespace rig
