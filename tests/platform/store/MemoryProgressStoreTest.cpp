/*
 * Checks that the in-memory store returns the last value written under a key, reads an absent key
 * as 0 and compares keys in full length.
 */
#include "platform/store/MemoryProgressStore.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace platform {
namespace {

using testing_store::AwkwardPairs;
using testing_store::KeyValue;

TEST(MemoryProgressStoreTest, KeepsValuesAndReadsAbsentKeysAsZero) {
  MemoryProgressStore store;
  EXPECT_EQ(store.GetInt("never written"), 0);
  EXPECT_FALSE(store.HasKey("never written"));

  for (const KeyValue& pair : AwkwardPairs()) store.SetInt(pair.key, pair.value);
  store.SetInt("level_1_best", 99);  // overwrite
  // Overwriting one key must leave the others alone: level_1_best reads 99, the rest their first
  // values.
  for (const KeyValue& pair : AwkwardPairs()) {
    EXPECT_TRUE(store.HasKey(pair.key)) << pair.key;
    EXPECT_EQ(store.GetInt(pair.key), pair.key == "level_1_best" ? 99 : pair.value) << pair.key;
  }
  EXPECT_FALSE(store.HasKey("nul"));  // a key with a NUL is not cut short
}

}  // namespace
}  // namespace platform
