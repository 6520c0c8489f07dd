#pragma once
// Values fixed when the app is built. The lobby server reads the version and
// the device code out of signed requests, so they must match what it expects.
namespace build {

constexpr int kAppVersion = 622;
constexpr int kDeviceCode = 1;
constexpr const char* kAppId = "quillhaven";

}  // namespace build
