/*
 * Supplies the skeleton tests with one data set, kept as JSON text and read through the real
 * loader. Numbers expected in the tests come from it, such as the hand at x 15, the quarter turn
 * in one second and the times of the walk events, so a change here moves results in several tests.
 * The walk events are listed out of time order, which makes the expected event sequences depend on
 * sorting.
 */
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonDataLoader.h"

// A small data set for the skeleton tests: an arm on a root with a hand on the arm,
// and animations that exercise every kind of key and a row of events.
inline constexpr const char* kSkeletonTestJson = R"json({
  "name": "test",
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 10 },
    { "name": "hand", "parent": "arm", "x": 5 }
  ],
  "slots": [
    { "name": "body", "bone": "root", "color": "#ff000080", "attachment": "plain" },
    { "name": "face", "bone": "hand", "attachment": "open" }
  ],
  "attachments": {
    "body": { "plain": { "image": "test/body", "width": 20, "height": 10 } },
    "face": {
      "open": { "image": "test/open", "width": 4, "height": 2, "pivotX": 0, "pivotY": 0 },
      "closed": { "image": "test/closed", "width": 4, "height": 2 }
    }
  },
  "animations": {
    "turn": {
      "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } }
    },
    "curves": {
      "duration": 1,
      "bones": {
        "root": { "translate": [ { "time": 0, "x": 0 }, { "time": 1, "x": 10 } ] },
        "arm": { "translate": [ { "time": 0, "y": 0, "curve": "stepped" }, { "time": 1, "y": 10 } ] },
        "hand": { "scale": [ { "time": 0, "x": 1, "curve": [0.9, 0, 0.1, 1] }, { "time": 1, "x": 3 } ] }
      }
    },
    "blink": {
      "duration": 1,
      "slots": {
        "face": { "attachment": [ { "time": 0, "name": "open" }, { "time": 0.5, "name": "closed" }, { "time": 0.8, "name": null } ] },
        "body": { "color": [ { "time": 0, "color": "#000000ff" }, { "time": 1, "color": "#ffffff00" } ] }
      }
    },
    "walk": {
      "duration": 1,
      "events": [
        { "name": "step", "time": 0.25, "int": 7, "string": "left" },
        { "name": "begin", "time": 0 },
        { "name": "mid", "time": 0.5, "float": 1.5 },
        { "name": "land", "time": 1 }
      ]
    }
  }
})json";

// Reads the text anew on each call, so two calls give separate objects with equal contents, which
// the tests that swap data sets rely on. inline lets several test files include this definition.
inline std::shared_ptr<const engine::SkeletonData> LoadSkeletonTestData() {
    engine::SkeletonLoadResult loaded = engine::SkeletonDataLoader::FromText(kSkeletonTestJson, "test");
    // An expect records the failure with the loader's message but does not stop the test, so
    // loaded.data is returned either way.
    EXPECT_TRUE(loaded) << loaded.error;
    return loaded.data;
}
