/*
 * Checks the port calls of the kernel API, which queue records made of an int32 code and some
 * bytes. The fixture gives each test built on it a fresh port of capacity 4, while the last test
 * makes its own. Some tests write and read on one thread to check order, sizes and counts; others
 * add std::thread helpers so that calls wait for, or race with, each other.
 */
#include <OS.h>

#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace {

class PortTest : public testing::Test {
protected:
	void SetUp() override
	{
		fPort = create_port(4, "test port");
		ASSERT_GE(fPort, 0);
	}

	// The result is ignored because ReaderBlockedOnADeletedPortFails has already deleted the port
	// when this runs.
	void TearDown() override { delete_port(fPort); }

	port_id fPort = -1;
};

TEST_F(PortTest, RecordsComeBackInOrderWithCodeAndBytes)
{
	ASSERT_EQ(write_port(fPort, 1024, "abc", 3), B_OK);
	ASSERT_EQ(write_port(fPort, 1025, NULL, 0), B_OK);
	EXPECT_EQ(port_count(fPort), 2);
	// Asking for the size leaves the record queued: the first read below still gets its 3 bytes.
	EXPECT_EQ(port_buffer_size(fPort), 3);

	int32 code = 0;
	// The port stores 3 bytes without a terminator, so the zeroed buffer supplies the one
	// EXPECT_STREQ needs.
	char buffer[16] = {};
	EXPECT_EQ(read_port(fPort, &code, buffer, sizeof(buffer)), 3);
	EXPECT_EQ(code, 1024);
	EXPECT_STREQ(buffer, "abc");
	// An empty record still counts as one, so this reports size 0 instead of waiting.
	EXPECT_EQ(port_buffer_size(fPort), 0);
	EXPECT_EQ(read_port(fPort, &code, buffer, sizeof(buffer)), 0);
	EXPECT_EQ(code, 1025);
	EXPECT_EQ(port_count(fPort), 0);
}

TEST_F(PortTest, WritesBeyondTheCapacityNeitherBlockNorDrop)
{
	// Nobody reads while 100 records go to a port of capacity 4.
	for (int32 i = 0; i < 100; i++)
		ASSERT_EQ(write_port(fPort, i, &i, sizeof(i)), B_OK);
	EXPECT_EQ(port_count(fPort), 100);
	for (int32 i = 0; i < 100; i++) {
		int32 code;
		int32 value;
		ASSERT_EQ(read_port(fPort, &code, &value, sizeof(value)), ssize_t(sizeof(value)));
		EXPECT_EQ(code, i);
		EXPECT_EQ(value, i);
	}
}

TEST_F(PortTest, ConcurrentWritersLoseNothingAndKeepTheirOwnOrder)
{
	const int kWriters = 8;
	const int kRecords = 2000;
	std::vector<std::thread> writers;
	for (int w = 0; w < kWriters; w++) {
		writers.emplace_back([this, w] {
			for (int32 i = 0; i < kRecords; i++)
				write_port(fPort, w, &i, sizeof(i));
		});
	}
	// Maps each writer's code to the value due next, starting at 0. After 0 and 1 from writer 3,
	// next[3] is 2, whatever other writers put in between.
	std::map<int32, int32> next;
	// Reads exactly 8 * 2000 = 16000 records; a lost one would leave read_port waiting.
	for (int n = 0; n < kWriters * kRecords; n++) {
		int32 code;
		int32 value;
		ASSERT_EQ(read_port(fPort, &code, &value, sizeof(value)), ssize_t(sizeof(value)));
		ASSERT_EQ(value, next[code]) << "writer " << code;
		next[code]++;
	}
	for (std::thread& writer : writers)
		writer.join();
	EXPECT_EQ(port_count(fPort), 0);
	for (int w = 0; w < kWriters; w++)
		EXPECT_EQ(next[w], kRecords);
}

TEST_F(PortTest, ReaderBlockedOnADeletedPortFails)
{
	// Starts at a value that is not the expected error, so a match proves the reader stored its
	// result.
	std::atomic<ssize_t> result{1};
	std::thread reader([&] {
		int32 code;
		char buffer[8];
		result = read_port(fPort, &code, buffer, sizeof(buffer));
	});
	// The reader waits (or is about to); deleting must wake it either way.
	snooze(20000);
	ASSERT_EQ(delete_port(fPort), B_OK);
	reader.join();
	EXPECT_EQ(result.load(), B_BAD_PORT_ID);

	int32 code;
	char buffer[8];
	EXPECT_EQ(read_port(fPort, &code, buffer, sizeof(buffer)), B_BAD_PORT_ID);
	EXPECT_EQ(write_port(fPort, 1, "x", 1), B_BAD_PORT_ID);
	EXPECT_EQ(port_count(fPort), B_BAD_PORT_ID);
	EXPECT_EQ(port_buffer_size(fPort), B_BAD_PORT_ID);
	EXPECT_EQ(delete_port(fPort), B_BAD_PORT_ID);
}

TEST_F(PortTest, PortBufferSizeWaitsForARecord)
{
	// The delay normally lets the main thread start waiting before the record arrives.
	std::thread writer([this] {
		snooze(10000);
		write_port(fPort, 7, "12345", 5);
	});
	EXPECT_EQ(port_buffer_size(fPort), 5);
	writer.join();
}

TEST_F(PortTest, TimeoutsOnAnEmptyPort)
{
	int32 code;
	char buffer[4];
	// A zero timeout reports B_WOULD_BLOCK, while a timeout that runs out reports B_TIMED_OUT.
	EXPECT_EQ(read_port_etc(fPort, &code, buffer, sizeof(buffer), B_RELATIVE_TIMEOUT, 0),
	          B_WOULD_BLOCK);
	EXPECT_EQ(read_port_etc(fPort, &code, buffer, sizeof(buffer), B_RELATIVE_TIMEOUT, 1000),
	          B_TIMED_OUT);
	EXPECT_EQ(port_buffer_size_etc(fPort, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
}

TEST_F(PortTest, ShortReadBufferTruncatesTheRecord)
{
	ASSERT_EQ(write_port(fPort, 3, "abcdef", 6), B_OK);
	int32 code;
	char buffer[3];
	EXPECT_EQ(read_port(fPort, &code, buffer, sizeof(buffer)), 3);
	EXPECT_EQ(memcmp(buffer, "abc", 3), 0);
	// The read consumed the whole record; "def" is not kept for a later read.
	EXPECT_EQ(port_count(fPort), 0);
}

TEST(Port, BadArgumentsAndUnknownPorts)
{
	EXPECT_EQ(create_port(-1, "x"), B_BAD_VALUE);
	EXPECT_EQ(create_port(0, "x"), B_BAD_VALUE);
	EXPECT_EQ(write_port(123456789, 0, NULL, 0), B_BAD_PORT_ID);
	port_id port = create_port(1, "named for lookup");
	ASSERT_GE(port, 0);
	EXPECT_EQ(find_port("named for lookup"), port);
	// NULL data is accepted only with a length of zero.
	EXPECT_EQ(write_port(port, 0, NULL, 4), B_BAD_VALUE);
	port_info info;
	ASSERT_EQ(get_port_info(port, &info), B_OK);
	EXPECT_STREQ(info.name, "named for lookup");
	EXPECT_EQ(info.capacity, 1);
	delete_port(port);
	EXPECT_EQ(find_port("named for lookup"), B_NAME_NOT_FOUND);
}

} // namespace
