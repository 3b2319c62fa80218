#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "rig/fault.h"
#include "rig/installation.h"
#include "rig/keys.h"
#include "rig/local_machine.h"
#include "rig/mutations.h"
#include "rig/terminal.h"
