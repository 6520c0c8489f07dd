#pragma once
// The one object of a shared class, made on first use and never destroyed:
// nodes and requests released late in shutdown may still reach it, so it must
// outlive every static destructor. A class whose constructor is private names
// `friend class Singleton<Its>;`.
template <class T>
class Singleton {
public:
    static T* getInstance() {
        static T* instance = new T();
        return instance;
    }

    Singleton() = delete;
};
