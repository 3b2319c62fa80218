#include "host/internal/shared_area.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "host/strings.h"

namespace host {
namespace {

constexpr int seals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

void* map(int descriptor) {
  const int flags = descriptor < 0 ? MAP_SHARED | MAP_ANONYMOUS : MAP_SHARED;
  void* const memory =
      mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, flags, descriptor, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

}  // namespace

SharedArea::SharedArea() {
  if (!join()) create();
  ++state_->programs;
}

SharedArea::~SharedArea() { munmap(state_, sizeof(SharedState)); }

bool SharedArea::join() {
  // The variable may have outlived its descriptor, so the descriptor has to prove itself.
  const int inherited = leading_number(environment(variable));
  struct stat status {};
  if (inherited <= STDERR_FILENO || fcntl(inherited, F_GET_SEALS) != seals ||
      fstat(inherited, &status) != 0 || status.st_size != sizeof(SharedState)) {
    return false;
  }
  state_ = static_cast<SharedState*>(map(inherited));
  if (state_ == nullptr) return false;
  if (state_->mark != SharedState::expected_mark) {
    munmap(state_, sizeof(SharedState));
    return false;
  }
  descriptor_ = Descriptor(inherited);
  return true;
}

void SharedArea::create() {
  first_ = true;
  descriptor_ = Descriptor(memfd_create("workbench", MFD_ALLOW_SEALING | MFD_CLOEXEC));
  // Under a small file size limit there is no area to hand on, but the program itself still runs.
  if (ftruncate(descriptor_.get(), sizeof(SharedState)) != 0 ||
      fcntl(descriptor_.get(), F_ADD_SEALS, seals) != 0) {
    descriptor_ = {};
  }
  void* const memory = map(descriptor_.get());
  if (memory == nullptr) throw std::bad_alloc();
  state_ = new (memory) SharedState;
}

}  // namespace host
