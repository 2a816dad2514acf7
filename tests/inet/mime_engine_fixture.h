// An engine under test, reached through its property ids as a component
// would, with the progress it reports.
#pragma once

#include "inet/mime_engine.h"
#include "mime_test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace mimetest {

// The fixture creates the engine with itself as owner and a handler that expects only kOnProgress
// events carrying one argument. The handler records each value in progress, then runs onProgress
// if one is set, and always returns 0.
class MimeEngineTest : public ::testing::Test {
protected:
    using E = orv::MimeEngine;

    MimeEngineTest()
    {
        engine = E::Create(this, [this](void* owner, int id, const std::vector<orv::EventArg>& args) {
            EXPECT_EQ(owner, this);
            EXPECT_EQ(id, E::kOnProgress);
            EXPECT_EQ(args.size(), 1u);
            progress.push_back(static_cast<int>(args.at(0).value));
            if (onProgress)
                onProgress();
            return 0;
        });
    }

    // These overloads wrap text and integers in PropValue. The index defaults to 0, the first
    // part.
    int set(int id, const orv::PropValue& v, int index = 0) { return engine->SetProp(id, index, v); }
    int set(int id, const char* text, int index = 0) { return set(id, orv::PropValue(std::string(text)), index); }
    int set(int id, int64_t n, int index = 0) { return set(id, orv::PropValue(n), index); }
    orv::PropValue get(int id, int index = 0) { return engine->GetProp(id, index); }
    // A property that comes back null fails the expectation, and text still returns whatever
    // PropText gives for it.
    std::string text(int id, int index = 0)
    {
        const orv::PropValue v = get(id, index);
        EXPECT_TRUE(std::holds_alternative<std::string>(v)) << "property " << id << " is null";
        return orv::PropText(v);
    }
    int64_t num(int id, int index = 0) { return orv::PropInt(get(id, index)); }
    std::string lastError() const
    {
        // A null error text is shown as "<null>" so it stays distinct from an empty error text.
        const char* t = engine->GetLastError();
        return t ? t : "<null>";
    }

    // Parses the bytes from memory.
    int parse(const std::string& message)
    {
        EXPECT_EQ(set(E::kMessage, orv::PropValue(message)), 0);
        return set(E::kAction, int64_t{2});
    }

    // The engine is held by unique_ptr so that a progress handler can destroy it in the middle of
    // a call.
    std::unique_ptr<E> engine;
    std::vector<int> progress;
    std::function<void()> onProgress;
};

// Points TMPDIR at a scratch folder while it lives.
class ScopedTmpDir {
public:
    ScopedTmpDir()
    {
        // The earlier TMPDIR is remembered only if it was set. The destructor then restores it, or
        // removes the variable if there was none.
        if (const char* old = std::getenv("TMPDIR"))
            old_ = old, had_ = true;
        setenv("TMPDIR", dir.path().c_str(), 1);
    }
    ~ScopedTmpDir()
    {
        if (had_)
            setenv("TMPDIR", old_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    // dir is declared before old_ and had_, so it already exists when the constructor body reads
    // its path.
    Scratch dir;

private:
    std::string old_;
    bool had_ = false;
};

} // namespace mimetest
