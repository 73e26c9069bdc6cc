#include <gtest/gtest.h>

#include <memory>

#include "engine/net/FakeHttpTransport.h"
#include "engine/net/WebRequest.h"

using engine::FakeHttpTransport;
using engine::WebRequest;
using Result = engine::WebRequest::Result;

namespace {

// Polls once per frame, as a routine waiting on the request would; returns the frames taken.
int FramesUntilDone(WebRequest& request, int limit = 100) {
    int frames = 0;
    while (!request.isDone() && frames < limit) ++frames;
    return frames;
}

class WebRequestTest : public ::testing::Test {
protected:
    WebRequest Send(const std::string& url) {
        auto request = WebRequest::Get(url);
        request.SetTransport(fake);
        request.SendWebRequest();
        return request;
    }
    std::shared_ptr<FakeHttpTransport> fake = std::make_shared<FakeHttpTransport>();
};

}  // namespace

TEST_F(WebRequestTest, AnswerArrivesAfterSomeFrames) {
    fake->Answer(200, "DE", 3);
    auto request = Send("https://geo.example.com/country/");
    EXPECT_EQ(request.result(), Result::InProgress);
    EXPECT_EQ(FramesUntilDone(request), 3);
    EXPECT_EQ(request.result(), Result::Success);
    EXPECT_EQ(request.text(), "DE");
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.error(), "");
    ASSERT_EQ(fake->requests().size(), 1u);
    EXPECT_EQ(fake->requests()[0].url, "https://geo.example.com/country/");
}

TEST_F(WebRequestTest, OutcomesMapToResultKinds) {
    struct Case {
        const char* name;
        void (*script)(FakeHttpTransport&);
        Result result;
        const char* text;
        const char* error;
        long code;
    };
    const Case cases[] = {
        {"not found", [](FakeHttpTransport& f) { f.Answer(404, "nothing here"); }, Result::ProtocolError,
         "nothing here", "HTTP error 404", 404},
        {"server error", [](FakeHttpTransport& f) { f.Answer(503, ""); }, Result::ProtocolError, "", "HTTP error 503",
         503},
        {"no connection", [](FakeHttpTransport& f) { f.Fail("Could not resolve host: geo.example.com", 2); },
         Result::ConnectionError, "", "Could not resolve host: geo.example.com", 0},
        {"empty success", [](FakeHttpTransport& f) { f.Answer(204, ""); }, Result::Success, "", "", 204},
    };
    for (const Case& c : cases) {
        c.script(*fake);
        auto request = Send("https://geo.example.com/country/");
        FramesUntilDone(request);
        EXPECT_EQ(request.result(), c.result) << c.name;
        EXPECT_EQ(request.text(), c.text) << c.name;
        EXPECT_EQ(request.error(), c.error) << c.name;
        EXPECT_EQ(request.responseCode(), c.code) << c.name;
    }
}

TEST_F(WebRequestTest, OnlyHttpsUrlsAreSent) {
    struct Case {
        const char* url;
        bool sent;
    };
    const Case cases[] = {
        {"http://geo.example.com/country/", false},
        {"ftp://geo.example.com/", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///country/", false},
        {"https://geo.example.com/a b", false},
        {"https://geo.example.com/\r\nHost: other", false},
        {"geo.example.com/country/", false},
        {"HTTPS://Geo.Example.com/country/", true},
    };
    for (const Case& c : cases) {
        fake->Answer(200, "DE");
        std::size_t before = fake->requests().size();
        auto request = Send(c.url);
        FramesUntilDone(request);
        EXPECT_EQ(fake->requests().size() - before, c.sent ? 1u : 0u) << c.url;
        if (!c.sent) {
            EXPECT_EQ(request.result(), Result::ConnectionError) << c.url;
            EXPECT_NE(request.error().find("only https"), std::string::npos) << request.error();
            EXPECT_EQ(request.text(), "");
        }
    }
}

TEST_F(WebRequestTest, ARefusedUrlIsNamedByItsSchemeAndHostOnly) {
    auto request = Send("http://ann:hunter2@geo.example.com:8080/country/?key=SECRET#frag");
    FramesUntilDone(request);
    EXPECT_EQ(request.result(), Result::ConnectionError);
    EXPECT_EQ(request.error(), "refused: only https URLs are sent (http://geo.example.com)");
}

TEST_F(WebRequestTest, BodyOverTheCapIsADataProcessingError) {
    fake->Answer(200, std::string(16, 'a'));
    fake->Answer(200, std::string(17, 'a'));
    auto atCap = WebRequest::Get("https://geo.example.com/");
    atCap.SetTransport(fake);
    atCap.SetMaxBodyBytes(16);
    atCap.SendWebRequest();
    FramesUntilDone(atCap);
    EXPECT_EQ(atCap.result(), Result::Success);

    auto overCap = WebRequest::Get("https://geo.example.com/");
    overCap.SetTransport(fake);
    overCap.SetMaxBodyBytes(16);
    overCap.SetTimeout(5);
    overCap.SendWebRequest();
    FramesUntilDone(overCap);
    EXPECT_EQ(overCap.result(), Result::DataProcessingError);
    EXPECT_EQ(overCap.text(), "");
    EXPECT_NE(overCap.error().find("limit of 16 bytes"), std::string::npos) << overCap.error();
    EXPECT_EQ(fake->requests().back().maxBodyBytes, 16u);
    EXPECT_EQ(fake->requests().back().timeoutSeconds, 5);
}

TEST_F(WebRequestTest, HungRequestStaysPendingUntilAborted) {
    fake->Hang();
    auto request = Send("https://geo.example.com/country/");
    EXPECT_EQ(FramesUntilDone(request, 500), 500);
    EXPECT_EQ(request.result(), Result::InProgress);
    EXPECT_EQ(fake->activeTransfers(), 1);
    request.Abort();
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), Result::ConnectionError);
    EXPECT_EQ(request.error(), "Request aborted");
    EXPECT_EQ(fake->activeTransfers(), 0);
}

TEST_F(WebRequestTest, DefaultTransportCanBeReplaced) {
    WebRequest::SetDefaultTransport(fake);
    fake->Answer(200, "FR");
    auto request = WebRequest::Get("https://geo.example.com/country/");
    request.SendWebRequest();
    request.SendWebRequest();
    FramesUntilDone(request);
    EXPECT_EQ(request.text(), "FR");
    EXPECT_EQ(fake->requests().size(), 1u) << "a second send does nothing";
    WebRequest::SetDefaultTransport(nullptr);
}
