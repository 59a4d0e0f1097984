#ifndef KIT_ID_TABLE_H
#define KIT_ID_TABLE_H

#include <SupportDefs.h>

#include <map>
#include <memory>
#include <mutex>

namespace kit {

// Kernel objects (ports, semaphores) by id. Callers keep a shared pointer, so
// an object removed from the table lives on for the threads still using it.
template <typename Object>
class IdTable {
public:
	int32 Add(std::shared_ptr<Object> object)
	{
		std::lock_guard<std::mutex> guard(fLock);
		int32 id = fNextID++;
		fObjects[id] = std::move(object);
		return id;
	}

	std::shared_ptr<Object> Get(int32 id)
	{
		std::lock_guard<std::mutex> guard(fLock);
		auto found = fObjects.find(id);
		return found == fObjects.end() ? nullptr : found->second;
	}

	std::shared_ptr<Object> Remove(int32 id)
	{
		std::lock_guard<std::mutex> guard(fLock);
		auto found = fObjects.find(id);
		if (found == fObjects.end())
			return nullptr;
		std::shared_ptr<Object> object = std::move(found->second);
		fObjects.erase(found);
		return object;
	}

	// The first object the predicate accepts, or a negative id.
	template <typename Predicate>
	int32 Find(Predicate predicate)
	{
		std::lock_guard<std::mutex> guard(fLock);
		for (const auto& [id, object] : fObjects) {
			if (predicate(*object))
				return id;
		}
		return -1;
	}

private:
	std::mutex fLock;
	std::map<int32, std::shared_ptr<Object>> fObjects;
	int32 fNextID = 1;
};

} // namespace kit

#endif
