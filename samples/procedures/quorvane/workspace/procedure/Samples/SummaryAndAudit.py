import pylib_init

def QVMain(dev:CDevice):
    '''
<qvroot>
  <inputs>
    <input name="dev" desc="" />
  </inputs>
  <info>
    <description>Describes a device, audits its interfaces and reports whether any is up.</description>
    <tag>sample</tag>
  </info>
</qvroot>
    '''
    quorvane.workspace.procedure.Samples.DeviceSummary(dev=dev)
    quorvane_workspace_procedure_Samples_InterfaceAudit_Ret=quorvane.workspace.procedure.Samples.InterfaceAudit(dev=dev,min_up=1)
    if quorvane_workspace_procedure_Samples_InterfaceAudit_Ret > 0 :
        quorvane.workspace.procedure.Samples.Notify(text='interfaces are up')
    else:
        quorvane.workspace.procedure.Samples.Notify(text='no interface is up')
