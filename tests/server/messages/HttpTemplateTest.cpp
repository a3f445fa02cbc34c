// SPDX-FileCopyrightText: 2026 Dusk Beacon contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/HttpTemplate.h"

#include "server/messages/ChannelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace beacond;
using testing::ElementsAre;

namespace {

const OutgoingMessage kMessage{"+49151", "subject", "a\"b\\c\n{address} &=\xC3\xA9", "text-1", "de"};

std::string FilledBodyOf(const ChannelOptions& options)
{
    return FillTemplate(options, kMessage, "key")->body;
}

} // namespace

TEST(HttpTemplate, placeholders_areEncodedForTheirPlace)
{
    ChannelOptions options = HttpOptionsTo(80);
    options.url = "https://sms.example/{number}/send?text={text}&key={secret}";
    options.headers = {"X-Id: {id}", "X-To: {address}"};
    options.body = "{text}|{unknown}|{number}";
    const auto request = FillTemplate(options, kMessage, "k&y");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url,
              "https://sms.example/49151/send?text=a%22b%5Cc%0A%7Baddress%7D%20%26%3D%C3%A9&key=k%26y");
    EXPECT_THAT(request->headers, ElementsAre("X-Id: text-1", "X-To: +49151",
                                              "Content-Type: application/x-www-form-urlencoded"));
    EXPECT_EQ(request->body, "a%22b%5Cc%0A%7Baddress%7D%20%26%3D%C3%A9|{unknown}|49151");
    options.bodyType = "json";
    options.body = R"({"text": "{text}"})";
    EXPECT_EQ(FilledBodyOf(options), "{\"text\": \"a\\\"b\\\\c\\u000A{address} &=\xC3\xA9\"}");
    options.bodyType = "text";
    options.body = "{text}";
    EXPECT_EQ(FilledBodyOf(options), kMessage.text);
    options.bodies["de"] = "deutsch";
    EXPECT_EQ(FilledBodyOf(options), "deutsch");
}

TEST(HttpTemplate, lineBreakForAHeaderField_isRefused)
{
    ChannelOptions options = HttpOptionsTo(80);
    options.headers = {"X-To: {address}"};
    OutgoingMessage message = kMessage;
    message.address = "+49\r\nHost: elsewhere";
    EXPECT_FALSE(FillTemplate(options, message, ""));
}

TEST(HttpTemplate, dangerousTemplate_isAProblem)
{
    const struct
    {
        const char* url;
        const char* header;
        const char* json;
        const char* key;
    } rows[] = {
        {"https://{address}/a", "", "", "url"},
        {"https://sms.example{number}/", "", "", "url"},
        {"{text}://sms.example/", "", "", "url"},
        {"https://sms.example?{text}", "", "", ""},
        {"https://user:{secret}@sms.example/", "", "", "url"},
        {"https://user:word@sms.example/", "", "", "url"},
        {"http://sms.example/", "", "", "url"},
        {"http://127.0.0.1.example.org/", "", "", "url"},
        {"http://localhost:1/", "", "", ""},
        {"http://127.0.0.1:1/", "", "", ""},
        {"http://[::1]:1/", "", "", ""},
        {"ftp://127.0.0.1/", "", "", "url"},
        {"https://sms.example/{adress}", "", "", "url"},
        {"https://sms.example/\r\na", "", "", "url"},
        {"https://sms.example/", "{id}: a", "", "headers"},
        {"https://sms.example/", "X: a\r\nY: b", "", "headers"},
        {"https://sms.example/", "Host: elsewhere", "", "headers"},
        {"https://sms.example/", "Content-length: 1", "", "headers"},
        {"https://sms.example/", "X: {text}", "", "headers"},
        {"https://sms.example/", "", R"({"a": {text}})", "body"},
        {"https://sms.example/", "", R"({"a\"": "\"{text}"})", ""},
    };
    for (const auto& row : rows) {
        ChannelOptions options = HttpOptionsTo(80);
        options.url = row.url;
        options.bodyType = "json";
        options.body = row.json;
        if (*row.header != '\0') {
            options.headers = {row.header};
        }
        const auto problem = ProblemOf(options);
        EXPECT_EQ(problem ? problem->key : "", row.key) << row.url << row.header << row.json;
    }
}

TEST(ChannelOptions, mistake_isNamedByItsKey)
{
    const struct
    {
        const char* key;
        void (*change)(ChannelOptions&);
    } rows[] = {
        {"server", [](ChannelOptions& options) { options.server = "mail.example"; }},
        {"server", [](ChannelOptions& options) { options.server = "mail.example/x:25"; }},
        {"tls", [](ChannelOptions& options) { options.server = "mail.example:25"; }},
        {"tls", [](ChannelOptions& options) { options.tls = "ssl"; }},
        {"from", [](ChannelOptions& options) { options.from = "a@b\r\n"; }},
        {"user", [](ChannelOptions& options) { options.user = "a"; }},
        {"servers", [](ChannelOptions& options) { options.type = "ntfy"; }},
        {"servers",
         [](ChannelOptions& options) {
             options.type = "ntfy";
             options.servers = {"http://ntfy.example"};
         }},
        {"servers",
         [](ChannelOptions& options) {
             options.type = "ntfy";
             options.servers = {"https://ntfy.example/"};
         }},
        {"", [](ChannelOptions&) {}},
    };
    for (const auto& row : rows) {
        ChannelOptions options = SmtpOptions(25);
        row.change(options);
        const auto problem = ProblemOf(options);
        EXPECT_EQ(problem ? problem->key : "", row.key) << (problem ? problem->reason : "");
    }
}
