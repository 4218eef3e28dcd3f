import pylib_init
def QVMain(dev:CDevice,min_up:int=1):
    '''
    <qvroot>
      <inputs>
        <input name="dev" desc="The device to audit" />
        <input name="min_up" desc="How many interfaces must be up" />
      </inputs>
      <info>
        <description>Counts the interfaces of a device that are up, warns about shut ones and notes the device when too few are up.</description>
        <creator>Mapdesk</creator>
        <tag>sample</tag>
      </info>
    </qvroot>
    '''
    up = 0
    for intf in dev.GetInterfaces():
        if intf.IsShutdown():
            WriteSumLog('%s %s is shut down' % (dev.GetName(), intf.GetName()), 1)  # a warning
        else:
            WriteLog('  %s is up' % intf.GetName())
            up += 1
    if up < min_up:
        dev.WriteNote('Only %d interface(s) up' % up)
    WriteSumLog('%s: %d interface(s) up' % (dev.GetName(), up))
    return up
