// CMsgHandler: an IMsgHandler that calls a member function of a receiver. Holds the receiver without
// owning it; the receiver unregisters its handlers before it goes away (CHttpServer::unregHandlers).
#pragma once

#include "platform/promotion/IMsgHandler.h"

#include <string>

template <class T>
class CMsgHandler : public IMsgHandler {
public:
    using Member = void (T::*)(const std::string&);

    CMsgHandler(T* receiver, Member member)
        : m_receiver(receiver)
        , m_member(member) {}

    void dealWith(const std::string& body) override { (m_receiver->*m_member)(body); }
    bool isFor(const void* receiver) const override { return receiver == m_receiver; }

private:
    T* m_receiver;
    Member m_member;
};
