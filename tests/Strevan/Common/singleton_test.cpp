#include "Strevan/Common/singleton.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each test uses types of its own: instances live until the process exits.
template <int Tag>
struct Service : Singleton<Service<Tag>> {
    static inline int made = 0;
    Service() { ++made; }
};

TEST(Singleton, AccessorReturnsOneObject)
{
    using S = Service<1>;
    S* first = S::Instance();
    EXPECT_EQ(S::Instance(), first);
    EXPECT_EQ(S::made, 1);
}

TEST(Singleton, DirectConstructionBecomesTheInstance)
{
    using S = Service<2>;
    S* direct = new S;
    EXPECT_EQ(S::Instance(), direct);
    EXPECT_EQ(S::made, 1);
    delete direct;
    S* next = S::Instance();
    EXPECT_EQ(S::made, 2);
    EXPECT_EQ(S::Instance(), next);
}

TEST(Singleton, ConcurrentFirstCallsMakeOneObject)
{
    using S = Service<3>;
    std::vector<std::thread> threads;
    std::vector<S*> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = S::Instance(); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(S::made, 1);
    for (S* s : seen)
        EXPECT_EQ(s, seen[0]);
}

template <char Name>
struct Reporter {
    ~Reporter() { std::fprintf(stderr, "destroyed %c;", Name); }
};

template <char Name>
struct ExitService : Singleton<ExitService<Name>>, Reporter<Name> {};

TEST(Singleton, ExitDestroysInReverseOrderOfCreationWithTheStatics)
{
    EXPECT_EXIT(
        {
            ExitService<'A'>::Instance();
            static Reporter<'G'> global;
            ExitService<'B'>::Instance();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^destroyed B;destroyed G;destroyed A;$");
}

struct Labelled : Singleton<Labelled> {
    char label = '?';
    ~Labelled() override { std::fprintf(stderr, "destroyed %c;", label); }
};

// An instance made and deleted leaves its exit handler behind; one constructed after it
// and kept to the end (a host kept for the run) is its owner's, not the handler's.
TEST(Singleton, ExitDeletesNoInstanceItDidNotMake)
{
    EXPECT_EXIT(
        {
            Labelled::Instance()->label = 'M';
            delete Labelled::Instance();
            static Labelled* const kept = new Labelled;
            kept->label = 'K';
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^destroyed M;$");
}

// A fixture's own instance, constructed and gone, leaves the one made before it to be
// deleted at exit, not lost.
TEST(Singleton, ExitDeletesAnInstanceMadeBeforeOneConstructedAndGone)
{
    EXPECT_EXIT(
        {
            Labelled::Instance()->label = 'M';
            {
                Labelled owned;
                owned.label = 'O';
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^destroyed O;destroyed M;$");
}

struct Tracked : Singleton<Tracked> {
    static inline std::string destroyed;
    char label = '?';
    ~Tracked() override { destroyed += label; }
};

// What the accessor made goes, newest first; an instance its owner constructed stays.
TEST(Singleton, DeletingTheMadeInstancesSparesOnesConstructedOtherwise)
{
    Tracked::Instance()->label = 'M';
    {
        Tracked owned;
        owned.label = 'O';
        Tracked::DeleteMadeInstances();
        EXPECT_EQ(Tracked::destroyed, "M");
        EXPECT_EQ(Tracked::Instance(), &owned);
    }
    Tracked::Instance()->label = 'A';
    {
        Tracked displacing;
        displacing.label = 'D';
    }
    Tracked::Instance()->label = 'B';
    Tracked::DeleteMadeInstances();
    Tracked::DeleteMadeInstances();
    EXPECT_EQ(Tracked::destroyed, "MODBA");
}

TEST(CriticalSection, IsReentrantAndTracksItsHolder)
{
    CriticalSection section;
    EXPECT_FALSE(section.IsHeld());
    section.Enter();
    section.Enter();
    EXPECT_TRUE(section.IsHeld());
    section.Leave();
    section.Leave();
    EXPECT_FALSE(section.IsHeld());

    try {
        CriticalSection::Guard guard(section);
        EXPECT_TRUE(section.IsHeld());
        throw std::runtime_error("leaving the scope");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(section.IsHeld());
    bool enteredElsewhere = false;
    std::thread([&] {
        CriticalSection::Guard guard(section);
        enteredElsewhere = true;
    }).join();
    EXPECT_TRUE(enteredElsewhere);
}

} // namespace
