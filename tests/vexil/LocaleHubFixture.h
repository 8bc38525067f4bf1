#pragma once

#include <gtest/gtest.h>

#include "lexicon/Lexicon.h"
#include "loom/Assets.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"

namespace com::corvanta::vexil::testing {

// A fresh hub whose locale service reads the sample "en-US" tables; the hub in force before
// is put back afterwards.
class LocaleHubFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    loom::Assets::initialize();
    saved = OmniData::OMNI;
    OmniData::OMNI = vellum::core::make<OmniData>();
    OmniData::OMNI->LOCALE_DATA = vellum::core::make<LexiconEx>();
    OmniData::OMNI->LOCALE_DATA->init("en-US", nullptr, true, true);
  }
  void TearDown() override { OmniData::OMNI = saved; }

  vellum::core::Ref<OmniData> saved;
};

}  // namespace com::corvanta::vexil::testing
