// A fresh toolkit for each test, with the process ending caught in-process and the error log
// in a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/window.h"
#include "support/tempdir.h"
#include "toolkit/forms.h"
#include "toolkit/state.h"

namespace toolkittest {

class Toolkit : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit::ResetState();
    platform::ShownBoxes().clear();
    platform::SetEndProcessHook([](int code) { throw platform::ProcessEnded{code}; });
    toolkit::S().error_log_folder = dir_.path().string();
  }
  void TearDown() override {
    for (const toolkit::Form& f : toolkit::S().forms) {
      if (!f.released) platform::DestroyWindow(f.handle);
    }
    for (const toolkit::Control& c : toolkit::S().controls) {
      if (c.font_handle) platform::FreeFont(*c.font_handle);
    }
    platform::SetEndProcessHook({});
    toolkit::ResetState();
  }

  // The main window of the program with its empty autosized label.
  void DefineMainWindow(std::function<void()> start = {}) {
    toolkit::DEFINEWINDOW("Win_1", "Sterownik REDEVID 1.0", 0, 0, 400, 150, true, std::move(start));
    toolkit::DEFINELABEL("l1", "", 20, 40, {}, true);
    toolkit::ENDWINDOW();
  }

  // The exit code the code ends the process with, or nothing when it returns.
  static std::optional<int> EndCode(const std::function<void()>& code) {
    try {
      code();
    } catch (const platform::ProcessEnded& e) {
      return e.exit_code;
    }
    return std::nullopt;
  }

  testsupport::TempDir dir_;
};

}  // namespace toolkittest
