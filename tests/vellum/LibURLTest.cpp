/*
 * Checks what Lib::getURL records and which addresses reach the opener, which is shared by the
 * whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "vellum/Lib.h"
#include "vellum/net/URLRequest.h"

namespace {

TEST(LibURL, WithoutADesktopTheRequestIsOnlyRecorded) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  vellum::Lib::setURLOpener(nullptr);
  // The record outlives a single test, so the count is compared with the one before and not with
  // zero.
  size_t before = vellum::Lib::urlRequests().size();
  vellum::Lib::getURL(vellum::core::make<vellum::net::URLRequest>("https://example.com/a?b=c"),
                      "_blank");
  ASSERT_EQ(vellum::Lib::urlRequests().size(), before + 1);
  const auto& r = vellum::Lib::urlRequests().back();
  EXPECT_EQ(r.url, "https://example.com/a?b=c");
  EXPECT_EQ(r.target, "_blank");
  EXPECT_FALSE(r.opened);
}

TEST(LibURL, OpenerGetsTheAddressAloneAndOnlyForWebAddresses) {
  std::vector<std::string> seen;
  vellum::Lib::setURLOpener([&](const std::string& url) {
    seen.push_back(url);
    return true;
  });
  // The last address begins like a web address but holds a line break, which is enough to keep it
  // from the opener.
  for (const char* url : {"http://example.com/$(reboot)", "ftp://example.com", "example.com",
                          "javascript:alert(1)", "https://a.example.com\nhttps://b"}) {
    vellum::Lib::getURL(vellum::core::make<vellum::net::URLRequest>(url));
  }
  // The opener refers to the local `seen`, so it must go before the test returns.
  vellum::Lib::setURLOpener(nullptr);
  // The one web address goes to the opener as one argument, text and all: no shell reads it.
  EXPECT_EQ(seen, std::vector<std::string>{"http://example.com/$(reboot)"});
}

}  // namespace
